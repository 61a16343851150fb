# Wraps the schema description that the Thrift compiler writes as JSON into a C++ header, so that
# tests can walk every record and field without a file at run time.
#   cmake -DINPUT=<lumenvale.json> -DOUTPUT=<lumenvale_schema.h> -P EmbedSchema.cmake
file(READ ${INPUT} _json)
file(WRITE ${OUTPUT}
  "#pragma once\n"
  "// Generated from lumenvale.thrift: every record and field of the wire schema as JSON.\n"
  "namespace lv_schema {\n"
  "inline constexpr char kWireSchemaJson[] = R\"lvschema(${_json})lvschema\";\n"
  "}\n")
