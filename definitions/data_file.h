// Locating the data files that settings and commands name (definition files, NC programs,
// models). A name without a folder is looked up in the folder configured for its kind,
// then in the current folder, and else taken from the program's folder. Names use "/";
// a "\" in a name read from a file is taken as "/". Results are never truncated: a path
// longer than the system allows is refused with an empty result.
#pragma once

#include <string>

// folder + "/" + name; an empty folder gives the name unchanged, and no second "/" is
// added when the folder already ends with one.
std::string join_path(const std::string& folder, const std::string& name);

// The full name of data file `name` given the folder configured for its kind (may be ""):
// a name holding a folder is made absolute from the current folder; else the configured
// folder's file when it opens, else the current folder's file when it opens, else the
// program folder's file whether or not it exists. "" for an empty name or when the
// result would be too long.
std::string resolve_data_file(const std::string& folder, const std::string& name);
