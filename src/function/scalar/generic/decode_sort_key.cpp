#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/create_sort_key.hpp"
#include "vellum/function/scalar/generic_functions.hpp"
#include "vellum/function/scalar/sort_key_binding.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/parser/parser.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

namespace vellum {

namespace {

//! The (name, type) of one column text such as "a INTEGER".
std::pair<std::string, LogicalType> BindColumnText(ClientContext &context, const Expression &column) {
	if (column.HasParameter()) {
		throw ParameterNotResolvedException();
	}
	if (!column.IsFoldable()) {
		throw BinderException("col must be a constant value - but got %s", column.ToString());
	}
	auto text = ExpressionExecutor::EvaluateScalar(context, column).ToString();
	auto columns = Parser::ParseColumnList(text, ParserOptions());
	if (columns.LogicalColumnCount() != 1) {
		throw BinderException("decode_sort_key col must contain exactly one column");
	}
	auto &definition = columns.GetColumn(LogicalIndex(0));
	auto type = definition.GetType();
	if (TypeVisitor::Contains(type, LogicalTypeId::USER)) {
		// user type names resolve through the catalog's type binding, which is not there yet
		throw NotImplementedException("decode_sort_key does not resolve the user type \"%s\" yet", type.ToString());
	}
	return std::make_pair(definition.GetName(), type);
}

unique_ptr<FunctionData> DecodeSortKeyBind(ClientContext &context, ScalarFunction &bound_function,
                                           vector<unique_ptr<Expression>> &arguments) {
	if ((arguments.size() - 1) % 2 != 0) {
		throw BinderException(
		    "Arguments to decode_sort_key must be [sort_key, col1, sort_specifier1, col2, sort_specifier2, ...]");
	}
	auto result = make_uniq<SortKeyBindData>();
	child_list_t<LogicalType> fields;
	vector<LogicalType> column_types;
	for (idx_t i = 1; i < arguments.size(); i += 2) {
		fields.push_back(BindColumnText(context, *arguments[i]));
		column_types.push_back(fields.back().second);
		result->modifiers.push_back(sort_key::BindSortSpecifier(context, *arguments[i + 1]));
	}
	const bool fits_bigint = sort_key::SortKeyFitsBigint(column_types);
	auto &key_type = arguments[0]->return_type;
	if (key_type.id() == LogicalTypeId::BIGINT) {
		if (!fits_bigint) {
			throw BinderException("sort_key has type BIGINT but arguments require BLOB");
		}
	} else if (key_type.id() == LogicalTypeId::BLOB) {
		if (fits_bigint) {
			throw BinderException("sort_key has type BLOB but arguments require BIGINT");
		}
	} else {
		throw BinderException("sort_key must be either BIGINT or BLOB, got %s instead", key_type.ToString());
	}
	bound_function.return_type = LogicalType::STRUCT(std::move(fields));
	return std::move(result);
}

void DecodeSortKeyFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &bind_data = state.expr.Cast<BoundFunctionExpression>().bind_data->Cast<SortKeyBindData>();
	const bool all_constant = args.AllConstant();
	const idx_t row_count = all_constant && args.RowCount() > 1 ? 1 : args.RowCount();
	auto &key_vector = args.columns[0];
	UnifiedVectorFormat key_format;
	key_vector.ToUnifiedFormat(row_count, key_format);

	auto keys = make_unsafe_uniq_array_uninitialized<DecodeSortKeyData>(row_count);
	unsafe_unique_array<uint64_t> big_endian_keys;
	if (key_vector.GetType().id() == LogicalTypeId::BIGINT) {
		// a BIGINT key is its bytes read big-endian: swap them back into key order
		big_endian_keys = make_unsafe_uniq_array_uninitialized<uint64_t>(row_count);
		auto values = UnifiedVectorFormat::GetData<int64_t>(key_format);
		for (idx_t row = 0; row < row_count; row++) {
			big_endian_keys[row] = __builtin_bswap64(static_cast<uint64_t>(values[key_format.sel->GetIndex(row)]));
			keys[row] = DecodeSortKeyData(const_data_ptr_cast(&big_endian_keys[row]), sizeof(uint64_t));
		}
	} else {
		auto values = UnifiedVectorFormat::GetData<string_t>(key_format);
		for (idx_t row = 0; row < row_count; row++) {
			keys[row] = DecodeSortKeyData(values[key_format.sel->GetIndex(row)]);
		}
	}
	// the cursors run on from field to field
	auto &fields = StructVector::GetEntries(result);
	for (idx_t field = 0; field < fields.size(); field++) {
		CreateSortKeyHelpers::DecodeSortKeys(keys.get(), row_count, *fields[field], 0, bind_data.modifiers[field]);
	}
	if (all_constant) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
	}
}

} // namespace

ScalarFunction DecodeSortKeyFun::GetFunction() {
	auto return_type = LogicalType::STRUCT({{"any", LogicalType::ANY}});
	ScalarFunction function("decode_sort_key", {LogicalType::ANY, LogicalType::VARCHAR, LogicalType::VARCHAR},
	                        return_type, DecodeSortKeyFunction, DecodeSortKeyBind);
	function.varargs = LogicalType::VARCHAR;
	return function;
}

} // namespace vellum
