#include "vellum/common/exception.hpp"
#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/table_filter_state.hpp"
#include "vellum/storage/table/column_segment.hpp"

namespace vellum {

namespace {

//! value OP constant in the engine's order of T.
template <class T>
struct CompareWithConstant {
	static inline bool Equal(const T &value, const T &constant) {
		return Equals::Operation(value, constant);
	}
	static inline bool NotEqual(const T &value, const T &constant) {
		return !Equals::Operation(value, constant);
	}
	static inline bool Less(const T &value, const T &constant) {
		return GreaterThan::Operation(constant, value);
	}
	static inline bool Greater(const T &value, const T &constant) {
		return GreaterThan::Operation(value, constant);
	}
	static inline bool LessEqual(const T &value, const T &constant) {
		return !GreaterThan::Operation(value, constant);
	}
	static inline bool GreaterEqual(const T &value, const T &constant) {
		return !GreaterThan::Operation(constant, value);
	}
};

//! The comparison kernel: every examined position is written and the output count advances by
//! the outcome, so the loop has no data-dependent branch.
template <class T, bool (*COMPARE)(const T &, const T &)>
void TemplatedSelect(UnifiedVectorFormat &vdata, const T &constant, SelectionVector &sel, idx_t &approved_count) {
	SelectionVector new_sel(approved_count);
	auto data = reinterpret_cast<const T *>(vdata.data);
	idx_t result_count = 0;
	if (vdata.validity.AllValid()) {
		for (idx_t i = 0; i < approved_count; i++) {
			auto row = sel.GetIndex(i);
			auto slot = vdata.sel->GetIndex(row);
			new_sel.SetIndex(result_count, row);
			result_count += COMPARE(data[slot], constant);
		}
	} else {
		for (idx_t i = 0; i < approved_count; i++) {
			auto row = sel.GetIndex(i);
			auto slot = vdata.sel->GetIndex(row);
			new_sel.SetIndex(result_count, row);
			result_count += vdata.validity.RowIsValidUnsafe(slot) && COMPARE(data[slot], constant);
		}
	}
	sel.Initialize(new_sel);
	approved_count = result_count;
}

template <class T>
void FilterSelectionSwitch(UnifiedVectorFormat &vdata, const T &constant, SelectionVector &sel,
                           idx_t &approved_count, ExpressionType comparison) {
	using CMP = CompareWithConstant<T>;
	switch (comparison) {
	case ExpressionType::COMPARE_EQUAL:
		return TemplatedSelect<T, CMP::Equal>(vdata, constant, sel, approved_count);
	case ExpressionType::COMPARE_NOTEQUAL:
		return TemplatedSelect<T, CMP::NotEqual>(vdata, constant, sel, approved_count);
	case ExpressionType::COMPARE_LESSTHAN:
		return TemplatedSelect<T, CMP::Less>(vdata, constant, sel, approved_count);
	case ExpressionType::COMPARE_GREATERTHAN:
		return TemplatedSelect<T, CMP::Greater>(vdata, constant, sel, approved_count);
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		return TemplatedSelect<T, CMP::LessEqual>(vdata, constant, sel, approved_count);
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		return TemplatedSelect<T, CMP::GreaterEqual>(vdata, constant, sel, approved_count);
	default:
		throw NotImplementedException("Unknown comparison type for filter pushed down to table!");
	}
}

bool IsSupportedComparison(ExpressionType comparison) {
	switch (comparison) {
	case ExpressionType::COMPARE_EQUAL:
	case ExpressionType::COMPARE_NOTEQUAL:
	case ExpressionType::COMPARE_LESSTHAN:
	case ExpressionType::COMPARE_GREATERTHAN:
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		return true;
	default:
		return false;
	}
}

template <class T>
void ConstantSelect(UnifiedVectorFormat &vdata, const ConstantFilter &filter, SelectionVector &sel,
                    idx_t &approved_count) {
	vdata.VerifyVectorType<T>();
	auto constant = filter.constant.GetValueUnsafe<T>();
	FilterSelectionSwitch<T>(vdata, constant, sel, approved_count, filter.comparison_type);
}

void ConstantComparisonSelect(Vector &vector, UnifiedVectorFormat &vdata, const ConstantFilter &filter,
                              SelectionVector &sel, idx_t &approved_count) {
	auto physical_type = vector.GetType().InternalType();
	switch (physical_type) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		return ConstantSelect<int8_t>(vdata, filter, sel, approved_count);
	case PhysicalType::UINT8:
		return ConstantSelect<uint8_t>(vdata, filter, sel, approved_count);
	case PhysicalType::INT16:
		return ConstantSelect<int16_t>(vdata, filter, sel, approved_count);
	case PhysicalType::UINT16:
		return ConstantSelect<uint16_t>(vdata, filter, sel, approved_count);
	case PhysicalType::INT32:
		return ConstantSelect<int32_t>(vdata, filter, sel, approved_count);
	case PhysicalType::UINT32:
		return ConstantSelect<uint32_t>(vdata, filter, sel, approved_count);
	case PhysicalType::INT64:
		return ConstantSelect<int64_t>(vdata, filter, sel, approved_count);
	case PhysicalType::UINT64:
		return ConstantSelect<uint64_t>(vdata, filter, sel, approved_count);
	case PhysicalType::INT128:
		return ConstantSelect<hugeint_t>(vdata, filter, sel, approved_count);
	case PhysicalType::UINT128:
		return ConstantSelect<uhugeint_t>(vdata, filter, sel, approved_count);
	case PhysicalType::FLOAT:
		return ConstantSelect<float>(vdata, filter, sel, approved_count);
	case PhysicalType::DOUBLE:
		return ConstantSelect<double>(vdata, filter, sel, approved_count);
	case PhysicalType::VARCHAR: {
		vdata.VerifyVectorType<string_t>();
		auto &text = StringValue::Get(filter.constant);
		string_t constant(text.c_str(), static_cast<uint32_t>(text.size()));
		return FilterSelectionSwitch<string_t>(vdata, constant, sel, approved_count, filter.comparison_type);
	}
	default:
		throw InvalidTypeException(StringUtil::Format("Invalid Type [%s]: %s", vector.GetType().ToString(),
		                                              "Invalid type for filter pushed down to table comparison"));
	}
}

void NullSelect(UnifiedVectorFormat &vdata, SelectionVector &sel, idx_t &approved_count, bool want_null) {
	if (vdata.validity.AllValid()) {
		if (want_null) {
			approved_count = 0;
		}
		return;
	}
	SelectionVector new_sel(approved_count);
	idx_t result_count = 0;
	for (idx_t i = 0; i < approved_count; i++) {
		auto row = sel.GetIndex(i);
		auto slot = vdata.sel->GetIndex(row);
		new_sel.SetIndex(result_count, row);
		result_count += vdata.validity.RowIsValidUnsafe(slot) != want_null;
	}
	sel.Initialize(new_sel);
	approved_count = result_count;
}

} // namespace

idx_t ColumnSegment::FilterSelection(SelectionVector &sel, Vector &vector, UnifiedVectorFormat &vdata,
                                     const TableFilter &filter, TableFilterState &filter_state, idx_t scan_count,
                                     idx_t &approved_count) {
	switch (filter.filter_type) {
	case TableFilterType::CONSTANT_COMPARISON: {
		auto &constant_filter = filter.Cast<ConstantFilter>();
		// An unsupported comparison is refused before any row is read.
		if (!IsSupportedComparison(constant_filter.comparison_type)) {
			throw NotImplementedException("Unknown comparison type for filter pushed down to table!");
		}
		ConstantComparisonSelect(vector, vdata, constant_filter, sel, approved_count);
		return approved_count;
	}
	case TableFilterType::IS_NULL:
		NullSelect(vdata, sel, approved_count, true);
		return approved_count;
	case TableFilterType::IS_NOT_NULL:
		NullSelect(vdata, sel, approved_count, false);
		return approved_count;
	case TableFilterType::OPTIONAL_FILTER:
		return scan_count;
	case TableFilterType::CONJUNCTION_AND:
	case TableFilterType::CONJUNCTION_OR:
	case TableFilterType::STRUCT_EXTRACT:
	case TableFilterType::EXPRESSION_FILTER:
		throw NotImplementedException("Filters of type %d are not supported by table scans yet",
		                              static_cast<int32_t>(filter.filter_type));
	default:
		throw InternalException("FIXME: unsupported type for filter selection");
	}
}

} // namespace vellum
