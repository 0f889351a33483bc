#pragma once
// What the desktop stand-ins of outside services would have sent, as JSON
// lines in <persistent-data>/logs/<file> (folder and files readable by the
// user only). Each line is one JSON object with "time_ms" (the wall clock's
// Unix milliseconds) added. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace engine::sdk {

class ServiceLog {
public:
    // Appends one record; false (with a log line) when the file cannot be written.
    static bool Append(std::string_view file, Json record);
    static std::string PathOf(std::string_view file);
    // The records of a file, oldest first; lines that are not JSON are skipped.
    static std::vector<Json> Read(std::string_view file);
};

}  // namespace engine::sdk
