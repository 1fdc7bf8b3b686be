#pragma once

#include "vellum/storage/compression/compression_function.hpp"

namespace vellum {

class LogicalType;
class TableFilter;
class TableFilterState;

//! Segments whose rows all hold one value: no block and no bytes, the value lives in the
//! segment's statistics (the minimum of numeric statistics; for validity, whether every row is
//! NULL). A checkpoint turns every finished segment with constant statistics into one.
struct ConstantFun {
	//! Numeric types and BIT; InternalException "Unsupported type for
	//! ConstantUncompressed::GetFunction" for any other.
	static CompressionFunction GetFunction(PhysicalType type);
	//! InternalException "Unsupported type for constant function" for unsupported types.
	static bool TypeIsSupported(PhysicalType type);
	//! Whether the filter rejects NULL rows and whether it rejects non-NULL rows.
	static void FiltersNullValues(const LogicalType &type, const TableFilter &filter, bool &removes_nulls,
	                              bool &removes_valid_values, TableFilterState &filter_state);
};

} // namespace vellum
