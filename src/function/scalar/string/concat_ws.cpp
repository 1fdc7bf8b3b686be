#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/function/scalar/string_functions.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

namespace {

//! The separator and every value are cast to VARCHAR.
unique_ptr<FunctionData> BindConcatWSFunction(ClientContext &context, ScalarFunction &bound_function,
                                              vector<unique_ptr<Expression>> &arguments) {
	for (auto &argument : bound_function.arguments) {
		argument = LogicalType::VARCHAR;
	}
	bound_function.varargs = LogicalType::VARCHAR;
	return nullptr;
}

//! Joins the value columns (1 to N-1) of `count` rows: work row i is result row rsel[i], whose
//! separator is sep_data at sep_sel of that result row. NULL values are skipped with their
//! separator; each result is measured first and allocated once.
void TemplatedConcatWS(DataChunk &args, const string_t *sep_data, const SelectionVector &sep_sel,
                       const SelectionVector &rsel, idx_t count, Vector &result) {
	vector<idx_t> lengths(count, 0);
	vector<bool> has_value(count, false);
	vector<UnifiedVectorFormat> formats(args.ColumnCount());
	for (idx_t column = 1; column < args.ColumnCount(); column++) {
		args.columns[column].ToUnifiedFormat(args.RowCount(), formats[column]);
	}
	for (idx_t column = 1; column < args.ColumnCount(); column++) {
		auto &format = formats[column];
		auto values = UnifiedVectorFormat::GetData<string_t>(format);
		for (idx_t i = 0; i < count; i++) {
			auto row = rsel.GetIndex(i);
			auto index = format.sel->GetIndex(row);
			if (!format.validity.RowIsValid(index)) {
				continue;
			}
			if (has_value[i]) {
				lengths[i] += sep_data[sep_sel.GetIndex(row)].GetSize();
			}
			lengths[i] += values[index].GetSize();
			has_value[i] = true;
		}
	}
	auto result_data = result.GetVectorType() == VectorType::CONSTANT_VECTOR ? ConstantVector::GetData<string_t>(result)
	                                                                         : FlatVector::GetData<string_t>(result);
	for (idx_t i = 0; i < count; i++) {
		result_data[rsel.GetIndex(i)] = StringVector::EmptyString(result, lengths[i]);
		lengths[i] = 0;
		has_value[i] = false;
	}
	for (idx_t column = 1; column < args.ColumnCount(); column++) {
		auto &format = formats[column];
		auto values = UnifiedVectorFormat::GetData<string_t>(format);
		for (idx_t i = 0; i < count; i++) {
			auto row = rsel.GetIndex(i);
			auto index = format.sel->GetIndex(row);
			if (!format.validity.RowIsValid(index)) {
				continue;
			}
			auto target = result_data[row].GetDataWriteable();
			if (has_value[i]) {
				auto &separator = sep_data[sep_sel.GetIndex(row)];
				memcpy(target + lengths[i], separator.GetData(), separator.GetSize());
				lengths[i] += separator.GetSize();
			}
			auto &value = values[index];
			memcpy(target + lengths[i], value.GetData(), value.GetSize());
			lengths[i] += value.GetSize();
			has_value[i] = true;
		}
	}
	for (idx_t i = 0; i < count; i++) {
		result_data[rsel.GetIndex(i)].Finalize();
	}
}

void ConcatWSFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &separator = args.columns[0];
	UnifiedVectorFormat separator_format;
	separator.ToUnifiedFormat(args.RowCount(), separator_format);
	auto separator_data = UnifiedVectorFormat::GetData<string_t>(separator_format);

	bool all_constant = true;
	for (auto &column : args.columns) {
		if (column.GetVectorType() != VectorType::CONSTANT_VECTOR) {
			all_constant = false;
		}
	}
	result.SetVectorType(all_constant ? VectorType::CONSTANT_VECTOR : VectorType::FLAT_VECTOR);
	if (!all_constant) {
		FlatVector::Validity(result).Reset(std::max<idx_t>(args.RowCount(), DEFAULT_VECTOR_CAPACITY));
	}
	if (separator.GetVectorType() == VectorType::CONSTANT_VECTOR) {
		if (ConstantVector::IsNull(separator)) {
			result.SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(result, true);
			return;
		}
		if (all_constant) {
			ConstantVector::SetNull(result, false);
		}
		auto count = all_constant ? 1 : args.RowCount();
		TemplatedConcatWS(args, separator_data, *separator_format.sel, *FlatVector::IncrementalSelectionVector(), count,
		                  result);
		return;
	}
	// rows with a NULL separator are NULL; the others are joined in one pass
	SelectionVector not_null(std::max<idx_t>(args.RowCount(), 1));
	idx_t not_null_count = 0;
	auto &result_validity = FlatVector::Validity(result);
	for (idx_t row = 0; row < args.RowCount(); row++) {
		if (!separator_format.validity.RowIsValid(separator_format.sel->GetIndex(row))) {
			result_validity.SetInvalid(row);
		} else {
			not_null.SetIndex(not_null_count++, row);
		}
	}
	TemplatedConcatWS(args, separator_data, *separator_format.sel, not_null, not_null_count, result);
}

} // namespace

ScalarFunction ConcatWsFun::GetFunction() {
	ScalarFunction function("concat_ws", {LogicalType::VARCHAR, LogicalType::ANY}, LogicalType::VARCHAR,
	                        ConcatWSFunction, BindConcatWSFunction, nullptr, nullptr, nullptr, LogicalType::ANY);
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	return function;
}

} // namespace vellum
