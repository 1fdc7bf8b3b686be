#include "vellum/storage/compression/constant.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/planner/table_filter.hpp"
#include "vellum/planner/table_filter_state.hpp"
#include "vellum/storage/compression/uncompressed.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/table/column_segment.hpp"
#include "vellum/storage/table/scan_state.hpp"

namespace vellum {

namespace {

unique_ptr<SegmentScanState> ConstantInitScan(ColumnSegment &) {
	return nullptr;
}

// ---- validity ----

//! Marks rows [first, first + count) NULL when the segment is all NULL; an all-valid segment
//! leaves the rows as they are.
void ConstantFillFunctionValidity(ColumnSegment &segment, Vector &result, idx_t first, idx_t count) {
	auto &stats = segment.Stats().statistics;
	if (!stats.CanHaveNull()) {
		return;
	}
	auto &mask = FlatVector::Validity(result);
	for (idx_t i = 0; i < count; i++) {
		mask.SetInvalid(first + i);
	}
}

void ConstantScanFunctionValidity(ColumnSegment &segment, ColumnScanState &, idx_t scan_count, Vector &result) {
	auto &stats = segment.Stats().statistics;
	if (!stats.CanHaveNull()) {
		return;
	}
	if (result.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		ConstantVector::SetNull(result, true);
		return;
	}
	result.Flatten(scan_count);
	ConstantFillFunctionValidity(segment, result, 0, scan_count);
}

void ConstantScanPartialValidity(ColumnSegment &segment, ColumnScanState &, idx_t scan_count, Vector &result,
                                 idx_t result_offset) {
	ConstantFillFunctionValidity(segment, result, result_offset, scan_count);
}

void ConstantSelectValidity(ColumnSegment &segment, ColumnScanState &state, idx_t, Vector &result,
                            const SelectionVector &, idx_t sel_count) {
	ConstantScanFunctionValidity(segment, state, sel_count, result);
}

void ConstantFetchRowValidity(ColumnSegment &segment, ColumnFetchState &, row_t, Vector &result, idx_t result_idx) {
	ConstantFillFunctionValidity(segment, result, result_idx, 1);
}

void ConstantFilterValidity(ColumnSegment &segment, ColumnScanState &state, idx_t vector_count, Vector &result,
                            SelectionVector &, idx_t &approved_count, const TableFilter &filter,
                            TableFilterState &filter_state) {
	bool removes_nulls = false;
	bool removes_valid_values = false;
	ConstantFun::FiltersNullValues(result.GetType(), filter, removes_nulls, removes_valid_values, filter_state);
	auto all_null = segment.Stats().statistics.CanHaveNull();
	if ((all_null && removes_nulls) || (!all_null && removes_valid_values)) {
		approved_count = 0;
		return;
	}
	ConstantScanFunctionValidity(segment, state, vector_count, result);
}

CompressionFunction ConstantGetFunctionValidity(PhysicalType data_type) {
	return CompressionFunction(CompressionType::COMPRESSION_CONSTANT, data_type, nullptr, nullptr, nullptr, nullptr,
	                           nullptr, nullptr, ConstantInitScan, ConstantScanFunctionValidity,
	                           ConstantScanPartialValidity, ConstantFetchRowValidity, UncompressedFunctions::EmptySkip,
	                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
	                           ConstantSelectValidity, ConstantFilterValidity);
}

// ---- values ----

template <class T>
T ConstantValue(ColumnSegment &segment) {
	return NumericStats::Min(segment.Stats().statistics).template GetValueUnsafe<T>();
}

template <class T>
void ConstantScanFunction(ColumnSegment &segment, ColumnScanState &, idx_t, Vector &result) {
	ConstantVector::VerifyVectorType<T>(result);
	auto value = ConstantValue<T>(segment);
	auto data = reinterpret_cast<T *>(ConstantVector::GetData(result));
	data[0] = value;
	result.SetVectorType(VectorType::CONSTANT_VECTOR);
}

template <class T>
void ConstantScanPartial(ColumnSegment &segment, ColumnScanState &, idx_t scan_count, Vector &result,
                         idx_t result_offset) {
	ConstantVector::VerifyVectorType<T>(result);
	auto value = ConstantValue<T>(segment);
	auto data = reinterpret_cast<T *>(FlatVector::GetData(result));
	for (idx_t i = 0; i < scan_count; i++) {
		data[result_offset + i] = value;
	}
}

template <class T>
void ConstantSelect(ColumnSegment &segment, ColumnScanState &state, idx_t vector_count, Vector &result,
                    const SelectionVector &, idx_t) {
	ConstantScanFunction<T>(segment, state, vector_count, result);
}

template <class T>
void ConstantFetchRow(ColumnSegment &segment, ColumnFetchState &, row_t, Vector &result, idx_t result_idx) {
	ConstantVector::VerifyVectorType<T>(result);
	auto value = ConstantValue<T>(segment);
	reinterpret_cast<T *>(FlatVector::GetData(result))[result_idx] = value;
}

template <class T>
CompressionFunction ConstantGetFunction(PhysicalType data_type) {
	return CompressionFunction(CompressionType::COMPRESSION_CONSTANT, data_type, nullptr, nullptr, nullptr, nullptr,
	                           nullptr, nullptr, ConstantInitScan, ConstantScanFunction<T>, ConstantScanPartial<T>,
	                           ConstantFetchRow<T>, UncompressedFunctions::EmptySkip, nullptr, nullptr, nullptr,
	                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ConstantSelect<T>);
}

} // namespace

CompressionFunction ConstantFun::GetFunction(PhysicalType data_type) {
	switch (data_type) {
	case PhysicalType::BIT:
		return ConstantGetFunctionValidity(data_type);
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		return ConstantGetFunction<int8_t>(data_type);
	case PhysicalType::INT16:
		return ConstantGetFunction<int16_t>(data_type);
	case PhysicalType::INT32:
		return ConstantGetFunction<int32_t>(data_type);
	case PhysicalType::INT64:
		return ConstantGetFunction<int64_t>(data_type);
	case PhysicalType::UINT8:
		return ConstantGetFunction<uint8_t>(data_type);
	case PhysicalType::UINT16:
		return ConstantGetFunction<uint16_t>(data_type);
	case PhysicalType::UINT32:
		return ConstantGetFunction<uint32_t>(data_type);
	case PhysicalType::UINT64:
		return ConstantGetFunction<uint64_t>(data_type);
	case PhysicalType::INT128:
		return ConstantGetFunction<hugeint_t>(data_type);
	case PhysicalType::UINT128:
		return ConstantGetFunction<uhugeint_t>(data_type);
	case PhysicalType::FLOAT:
		return ConstantGetFunction<float>(data_type);
	case PhysicalType::DOUBLE:
		return ConstantGetFunction<double>(data_type);
	default:
		throw InternalException("Unsupported type for ConstantUncompressed::GetFunction");
	}
}

bool ConstantFun::TypeIsSupported(PhysicalType type) {
	switch (type) {
	case PhysicalType::BIT:
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
	case PhysicalType::INT16:
	case PhysicalType::INT32:
	case PhysicalType::INT64:
	case PhysicalType::UINT8:
	case PhysicalType::UINT16:
	case PhysicalType::UINT32:
	case PhysicalType::UINT64:
	case PhysicalType::INT128:
	case PhysicalType::UINT128:
	case PhysicalType::FLOAT:
	case PhysicalType::DOUBLE:
		return true;
	default:
		throw InternalException("Unsupported type for constant function");
	}
}

void ConstantFun::FiltersNullValues(const LogicalType &, const TableFilter &filter, bool &removes_nulls,
                                    bool &removes_valid_values, TableFilterState &) {
	removes_nulls = false;
	removes_valid_values = false;
	switch (filter.filter_type) {
	case TableFilterType::CONSTANT_COMPARISON:
	case TableFilterType::IS_NOT_NULL:
		removes_nulls = true;
		break;
	case TableFilterType::IS_NULL:
		removes_valid_values = true;
		break;
	case TableFilterType::OPTIONAL_FILTER:
	case TableFilterType::EXPRESSION_FILTER:
		// An expression filter may accept NULL (x IS NULL OR ...), so it is never assumed to
		// reject them.
		break;
	case TableFilterType::CONJUNCTION_OR:
	case TableFilterType::CONJUNCTION_AND:
		throw NotImplementedException("Conjunction filters on constant validity segments are not supported yet");
	default:
		throw InternalException("FIXME: unsupported type for filter selection in validity select");
	}
}

} // namespace vellum
