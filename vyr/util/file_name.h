#pragma once

#include <string>

// Paths use '/' as their only separator; no function here looks at '\\' or at drive letters.
namespace vyr {

// The part after the last '/'; the whole string when it holds none.
std::string VYR_GetFileName(const std::string& path);
// The part before the last '/', without it; the whole string when it holds none.
std::string VYR_GetPath(const std::string& path);
// The part after the last '.' of the whole string (not only of the last component), lower-cased;
// the whole string lower-cased when it holds none.
std::string VYR_GetFileExt(const std::string& name);

// Only 'A' to 'Z' change, whatever the locale: file names are bytes, often UTF-8.
std::string VYR_ConvertToLowercase(std::string text);
int lower_case(int c);

// The size in bytes, saturated at INT_MAX; 0 for a file that cannot be opened or is no regular
// file.
int VYR_GetFileSize(const std::string& path);

}  // namespace vyr
