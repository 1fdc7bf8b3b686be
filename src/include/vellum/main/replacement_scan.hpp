#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

//! The base of the data a replacement scan carries; destroyed through it.
class ReplacementScanData {
public:
	virtual ~ReplacementScanData();
};

class ClientContext;
class TableRef;

//! The name a replacement scan is offered: references to the parts of the FROM-clause name.
struct ReplacementScanInput {
	ReplacementScanInput(const std::string &catalog_name, const std::string &schema_name,
	                     const std::string &table_name)
	    : catalog_name(catalog_name), schema_name(schema_name), table_name(table_name) {}

	const std::string &catalog_name;
	const std::string &schema_name;
	const std::string &table_name;
};

//! Returns the reference that stands for the name (a table function call or a subquery), or
//! null when the scan does not take it.
typedef unique_ptr<TableRef> (*replacement_scan_t)(ClientContext &context, ReplacementScanInput &input,
                                                   optional_ptr<ReplacementScanData> data);

//! A function that turns a table name the catalog does not hold into a table-function call,
//! registered in the database configuration with its optional data.
struct ReplacementScan {
	explicit ReplacementScan(replacement_scan_t function, unique_ptr<ReplacementScanData> data = nullptr)
	    : function(function), data(std::move(data)) {}

	replacement_scan_t function;
	unique_ptr<ReplacementScanData> data;

	//! Whether the name looks like a file with one of the extensions (given without the dot):
	//! it ends in "." and the extension, after one ".gz" or ".zst" suffix is removed, or holds
	//! "." and the extension together with a "?". The name is compared in lower case.
	static bool CanReplace(const std::string &table_name, const vector<std::string> &extensions);
};

} // namespace vellum
