#pragma once

#include <string>
#include <vector>

class ResVersion;

// Small file and name helpers of the package bookkeeping.
class SourceUtil {
public:
    // The whole file; false when it cannot be opened.
    static bool getFileData(const std::string& path, std::string& data);
    // Adds path + entry + "/" for every folder in path (a "/" is appended to path when missing), in name
    // order. Nothing when the folder cannot be opened.
    static void getSubDirs(const std::string& path, std::vector<std::string>& list);
    // The part of the name before the first "-" (the whole name without one): "scene-5" -> "scene".
    static void getResType(const std::string& name, std::string& type);
    // The second "-" part as a decimal number: "scene-5" -> 5. False without a second part or when it
    // is not a whole number.
    static bool getResNumber(const std::string& name, int& number);
    // Reads a "version.json" record; false when the file is missing or its JSON does not read.
    static bool getResVerson(const std::string& path, ResVersion& record);
    // Names from the server become path parts: only one plain component is accepted (not empty, no
    // separator, not starting with a dot, no control characters).
    static bool isPlainName(const std::string& name);
};
