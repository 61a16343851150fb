#pragma once

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log/logx.h"
#include "platform/log/SystemLog.h"
#include "tests/platform/ScratchFolder.h"

namespace lvtest {

// One record of a log file, split into its parts.
struct LogLine {
    unsigned long lineId = 0;
    std::string timeStamp;
    std::string severity;
    std::string text;
};

// A fresh log folder for one test: logx writes there and the system-log copy is captured.
class LogFolder : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SystemLog::setCapturing(true);
        ASSERT_TRUE(logx::default_global_init(logs()));
    }

    void TearDown() override {
        logx::shutdown();
        engine::SystemLog::setCapturing(false);
    }

    std::string logs() const { return folder_ / "logs/"; }

    // The one file of the folder whose name ends in the suffix; fails the test when there is not
    // exactly one, or its name is not a date followed by the suffix.
    std::string fileEndingIn(const std::string& suffix) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(logs())) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                found.push_back(name);
            }
        }
        EXPECT_EQ(found.size(), 1u) << "files ending in " << suffix;
        if (found.size() != 1) return std::string();
        EXPECT_TRUE(std::regex_match(found[0], std::regex(R"(\d{4}-\d{2}-\d{2})" + suffix)));
        return logs() + found[0];
    }

    // "[" id "][" time stamp "][" severity "]:" text; false when the line is not such a record.
    static bool parse(const std::string& line, LogLine& out) {
        static const std::regex stamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
        static const std::regex severity("debug|info|warning|error");
        const auto idEnd = line.find("][");
        if (line.empty() || line[0] != '[' || idEnd == std::string::npos || idEnd == 1) return false;
        const std::string id = line.substr(1, idEnd - 1);
        if (id.find_first_not_of("0123456789") != std::string::npos) return false;
        const auto stampEnd = line.find("][", idEnd + 2);
        const auto severityEnd = line.find("]:", stampEnd == std::string::npos ? line.size() : stampEnd + 2);
        if (stampEnd == std::string::npos || severityEnd == std::string::npos) return false;
        out.lineId = std::stoul(id);
        out.timeStamp = line.substr(idEnd + 2, stampEnd - idEnd - 2);
        out.severity = line.substr(stampEnd + 2, severityEnd - stampEnd - 2);
        out.text = line.substr(severityEnd + 2);
        return std::regex_match(out.timeStamp, stamp) && std::regex_match(out.severity, severity);
    }

    std::vector<LogLine> read(const std::string& suffix) const {
        const std::string path = fileEndingIn(suffix);
        std::vector<LogLine> lines;
        if (path.empty()) return lines;
        std::istringstream in(ScratchFolder::read(path));
        for (std::string line; std::getline(in, line);) {
            LogLine parsed;
            if (!parse(line, parsed)) {
                ADD_FAILURE() << "malformed record: " << line.substr(0, 200);
                continue;
            }
            lines.push_back(parsed);
        }
        return lines;
    }

    std::vector<LogLine> debugs() const { return read("_Debugs.log"); }
    std::vector<LogLine> errors() const { return read("_Errors.log"); }

private:
    ScratchFolder folder_;
};

}  // namespace lvtest
