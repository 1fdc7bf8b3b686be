#pragma once

#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

//! The base of the data a replacement scan carries; destroyed through it.
class ReplacementScanData {
public:
	virtual ~ReplacementScanData();
};

//! A function that turns a table name the catalog does not hold into a table-function call,
//! registered in the database configuration.
//!
//! Least form: the registry holds entries and the file test below; the binder adds the
//! function and its data.
struct ReplacementScan {
	//! Whether the name looks like a file with one of the extensions (given without the dot):
	//! it ends in "." and the extension, after one ".gz" or ".zst" suffix is removed, or holds
	//! "." and the extension together with a "?". The name is compared in lower case.
	static bool CanReplace(const std::string &table_name, const vector<std::string> &extensions);
};

} // namespace vellum
