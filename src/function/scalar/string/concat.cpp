#include "vellum/function/scalar/string/concat.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

#include <algorithm>
#include <cstring>

namespace vellum {

namespace {

bool AllConstant(const DataChunk &args) {
	for (auto &column : args.columns) {
		if (column.GetVectorType() != VectorType::CONSTANT_VECTOR) {
			return false;
		}
	}
	return true;
}

//! "A, B and C": the argument types as the bind errors list them.
std::string ListArgumentTypes(const vector<unique_ptr<Expression>> &arguments) {
	std::string result;
	for (idx_t i = 0; i < arguments.size(); i++) {
		if (i > 0) {
			result += i + 1 == arguments.size() ? " and " : ", ";
		}
		result += arguments[i]->return_type.ToString();
	}
	return result;
}

unique_ptr<FunctionData> BindListConcat(ClientContext &context, ScalarFunction &bound_function,
                                        vector<unique_ptr<Expression>> &arguments, bool is_operator) {
	LogicalType child_type = LogicalType::SQLNULL;
	for (auto &argument : arguments) {
		auto &type = argument->return_type;
		if (type.id() == LogicalTypeId::SQLNULL) {
			continue;
		}
		LogicalType argument_child;
		switch (type.id()) {
		case LogicalTypeId::UNKNOWN:
			throw ParameterNotResolvedException();
		case LogicalTypeId::LIST:
			argument_child = ListType::GetChildType(type);
			break;
		case LogicalTypeId::ARRAY:
			argument_child = ArrayType::GetChildType(type);
			break;
		default:
			throw BinderException(*argument, "Cannot concatenate types %s - an explicit cast is required",
			                      ListArgumentTypes(arguments));
		}
		LogicalType combined;
		if (!LogicalType::TryGetMaxLogicalType(context, child_type, argument_child, combined)) {
			throw BinderException(*argument,
			                      "Cannot concatenate lists of types %s[] and %s[] - an explicit cast is required",
			                      child_type.ToString(), argument_child.ToString());
		}
		child_type = combined;
	}
	auto list_type = LogicalType::LIST(child_type);
	SetArgumentType(bound_function, list_type, is_operator);
	return make_uniq<ConcatFunctionData>(bound_function.return_type, is_operator);
}

unique_ptr<FunctionData> BindConcatFunctionInternal(ClientContext &context, ScalarFunction &bound_function,
                                                    vector<unique_ptr<Expression>> &arguments, bool is_operator) {
	if (arguments.empty()) {
		throw BinderException("%s requires at least one argument", bound_function.name);
	}
	bool all_blob = is_operator;
	bool has_list = false;
	for (auto &argument : arguments) {
		auto id = argument->return_type.id();
		if (id == LogicalTypeId::UNKNOWN) {
			throw ParameterNotResolvedException();
		}
		if (id != LogicalTypeId::BLOB) {
			all_blob = false;
		}
		if (id == LogicalTypeId::LIST || id == LogicalTypeId::ARRAY) {
			has_list = true;
		}
	}
	if (has_list) {
		return BindListConcat(context, bound_function, arguments, is_operator);
	}
	auto type = all_blob ? LogicalType::BLOB : LogicalType::VARCHAR;
	SetArgumentType(bound_function, type, is_operator);
	return make_uniq<ConcatFunctionData>(bound_function.return_type, is_operator);
}

unique_ptr<FunctionData> BindConcatFunction(ClientContext &context, ScalarFunction &bound_function,
                                            vector<unique_ptr<Expression>> &arguments) {
	return BindConcatFunctionInternal(context, bound_function, arguments, false);
}

unique_ptr<FunctionData> BindConcatOperator(ClientContext &context, ScalarFunction &bound_function,
                                            vector<unique_ptr<Expression>> &arguments) {
	return BindConcatFunctionInternal(context, bound_function, arguments, true);
}

//! The statistics of list_concat: those of every argument merged.
unique_ptr<BaseStatistics> ListConcatStats(ClientContext &context, FunctionStatisticsInput &input) {
	auto &child_stats = input.child_stats;
	if (child_stats.empty()) {
		return nullptr;
	}
	auto result = child_stats[0].ToUnique();
	for (idx_t i = 1; i < child_stats.size(); i++) {
		result->Merge(child_stats[i]);
	}
	return result;
}

//! concat over strings: every row gets the bytes of its non-NULL arguments in argument order,
//! measured first so that each result is allocated once at its final size. Never NULL.
void ConcatStrings(DataChunk &args, Vector &result) {
	const bool all_constant = AllConstant(args);
	const idx_t count = all_constant ? 1 : args.RowCount();
	result.SetVectorType(all_constant ? VectorType::CONSTANT_VECTOR : VectorType::FLAT_VECTOR);
	if (all_constant) {
		ConstantVector::SetNull(result, false);
	} else {
		FlatVector::Validity(result).Reset(std::max<idx_t>(count, DEFAULT_VECTOR_CAPACITY));
	}
	vector<idx_t> lengths(count, 0);
	idx_t constant_length = 0;
	vector<UnifiedVectorFormat> formats(args.ColumnCount());
	for (idx_t column = 0; column < args.ColumnCount(); column++) {
		auto &input = args.columns[column];
		if (input.GetVectorType() == VectorType::CONSTANT_VECTOR) {
			if (!ConstantVector::IsNull(input)) {
				constant_length += ConstantVector::GetData<string_t>(input)[0].GetSize();
			}
			continue;
		}
		auto &format = formats[column];
		input.ToUnifiedFormat(count, format);
		auto values = UnifiedVectorFormat::GetData<string_t>(format);
		for (idx_t i = 0; i < count; i++) {
			auto index = format.sel->GetIndex(i);
			if (format.validity.RowIsValid(index)) {
				lengths[i] += values[index].GetSize();
			}
		}
	}
	auto result_data = all_constant ? ConstantVector::GetData<string_t>(result) : FlatVector::GetData<string_t>(result);
	for (idx_t i = 0; i < count; i++) {
		result_data[i] = StringVector::EmptyString(result, constant_length + lengths[i]);
		// from here on the length is the write position of the row
		lengths[i] = 0;
	}
	for (idx_t column = 0; column < args.ColumnCount(); column++) {
		auto &input = args.columns[column];
		if (input.GetVectorType() == VectorType::CONSTANT_VECTOR) {
			if (ConstantVector::IsNull(input)) {
				continue;
			}
			auto value = ConstantVector::GetData<string_t>(input)[0];
			auto size = value.GetSize();
			for (idx_t i = 0; i < count; i++) {
				memcpy(result_data[i].GetDataWriteable() + lengths[i], value.GetData(), size);
				lengths[i] += size;
			}
			continue;
		}
		auto &format = formats[column];
		auto values = UnifiedVectorFormat::GetData<string_t>(format);
		for (idx_t i = 0; i < count; i++) {
			auto index = format.sel->GetIndex(i);
			if (!format.validity.RowIsValid(index)) {
				continue;
			}
			auto &value = values[index];
			memcpy(result_data[i].GetDataWriteable() + lengths[i], value.GetData(), value.GetSize());
			lengths[i] += value.GetSize();
		}
	}
	for (idx_t i = 0; i < count; i++) {
		result_data[i].Finalize();
	}
}

//! "||" over two strings or two blobs; a NULL operand gives NULL.
void ConcatOperator(DataChunk &args, Vector &result) {
	BinaryExecutor::Execute<string_t, string_t, string_t>(
	    args.columns[0], args.columns[1], result, args.RowCount(), [&](string_t left, string_t right) {
		    auto left_size = left.GetSize();
		    auto right_size = right.GetSize();
		    auto target = StringVector::EmptyString(result, left_size + right_size);
		    auto target_data = target.GetDataWriteable();
		    memcpy(target_data, left.GetData(), left_size);
		    memcpy(target_data + left_size, right.GetData(), right_size);
		    target.Finalize();
		    return target;
	    });
}

//! Lists joined row by row in argument order. A NULL list makes the row NULL for "||" and is
//! skipped otherwise; arguments of the NULL type take no part except in "||".
void ConcatLists(DataChunk &args, Vector &result, bool is_operator) {
	const bool all_constant = AllConstant(args);
	const idx_t count = all_constant ? 1 : args.RowCount();
	vector<idx_t> taking_part;
	for (idx_t column = 0; column < args.ColumnCount(); column++) {
		if (is_operator || args.columns[column].GetType().id() != LogicalTypeId::SQLNULL) {
			taking_part.push_back(column);
		}
	}
	vector<UnifiedVectorFormat> formats(taking_part.size());
	for (idx_t i = 0; i < taking_part.size(); i++) {
		args.columns[taking_part[i]].ToUnifiedFormat(count, formats[i]);
	}
	result.SetVectorType(VectorType::FLAT_VECTOR);
	auto &result_validity = FlatVector::Validity(result);
	result_validity.Reset(std::max<idx_t>(count, DEFAULT_VECTOR_CAPACITY));
	auto result_entries = FlatVector::GetData<list_entry_t>(result);
	ListVector::SetListSize(result, 0);
	idx_t offset = 0;
	for (idx_t row = 0; row < count; row++) {
		result_entries[row].offset = offset;
		result_entries[row].length = 0;
		for (idx_t i = 0; i < taking_part.size(); i++) {
			auto &format = formats[i];
			auto index = format.sel->GetIndex(row);
			if (!format.validity.RowIsValid(index)) {
				if (is_operator) {
					result_validity.SetInvalid(row);
				}
				continue;
			}
			auto &entry = UnifiedVectorFormat::GetData<list_entry_t>(format)[index];
			auto &child = ListVector::GetEntry(args.columns[taking_part[i]]);
			ListVector::Append(result, child, entry.offset + entry.length, entry.offset);
			result_entries[row].length += entry.length;
		}
		offset += result_entries[row].length;
	}
	ListVector::SetListSize(result, offset);
	if (all_constant) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
	}
}

void ConcatFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &expr = state.expr.Cast<BoundFunctionExpression>();
	if (!expr.bind_data) {
		throw InternalException("concat was bound without its bind data");
	}
	auto &info = expr.bind_data->Cast<ConcatFunctionData>();
	if (info.return_type.id() == LogicalTypeId::LIST) {
		ConcatLists(args, result, info.is_operator);
	} else if (info.is_operator) {
		ConcatOperator(args, result);
	} else {
		ConcatStrings(args, result);
	}
}

} // namespace

unique_ptr<FunctionData> ConcatFunctionData::Copy() const {
	return make_uniq<ConcatFunctionData>(return_type, is_operator);
}

bool ConcatFunctionData::Equals(const FunctionData &other) const {
	auto &other_data = other.Cast<ConcatFunctionData>();
	return return_type == other_data.return_type && is_operator == other_data.is_operator;
}

void SetArgumentType(ScalarFunction &bound_function, const LogicalType &type, bool is_operator) {
	if (is_operator) {
		bound_function.arguments[0] = type;
		bound_function.arguments[1] = type;
	} else {
		for (auto &argument : bound_function.arguments) {
			argument = type;
		}
		bound_function.varargs = type;
	}
	bound_function.return_type = type;
}

ScalarFunction ConcatFun::GetFunction() {
	ScalarFunction function("concat", {LogicalType::ANY}, LogicalType::ANY, ConcatFunction, BindConcatFunction, nullptr,
	                        nullptr, nullptr, LogicalType::ANY);
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	return function;
}

ScalarFunction ConcatOperatorFun::GetFunction() {
	return ScalarFunction("||", {LogicalType::ANY, LogicalType::ANY}, LogicalType::ANY, ConcatFunction,
	                      BindConcatOperator);
}

ScalarFunction ListConcatFun::GetFunction() {
	ScalarFunction function({}, LogicalType::LIST(LogicalType::ANY), ConcatFunction, BindConcatFunction, nullptr,
	                        ListConcatStats, nullptr, LogicalType::LIST(LogicalType::ANY));
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	return function;
}

} // namespace vellum
