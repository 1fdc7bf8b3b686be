#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/scalar/struct_functions.hpp"
#include "vellum/function/scalar/variable_return_bind_data.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

namespace {

void StructPackFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &members = StructVector::GetEntries(result);
	bool all_constant = true;
	for (idx_t i = 0; i < args.ColumnCount(); i++) {
		if (args.columns[i].GetVectorType() != VectorType::CONSTANT_VECTOR) {
			all_constant = false;
		}
	}
	// a flat struct needs members aligned to its rows, so constants are only kept when every
	// member is one
	for (idx_t i = 0; i < args.ColumnCount(); i++) {
		if (!all_constant) {
			args.columns[i].Flatten(args.RowCount());
		}
		members[i]->Reference(args.columns[i]);
	}
	result.SetVectorType(all_constant ? VectorType::CONSTANT_VECTOR : VectorType::FLAT_VECTOR);
}

unique_ptr<FunctionData> StructPackBind(ClientContext &context, ScalarFunction &bound_function,
                                        vector<unique_ptr<Expression>> &arguments) {
	if (arguments.empty()) {
		throw InvalidInputException("Can't pack nothing into a struct");
	}
	child_list_t<LogicalType> fields;
	for (auto &argument : arguments) {
		if (argument->alias.empty()) {
			throw BinderException("Need named argument for struct pack, e.g., STRUCT_PACK(a := b)");
		}
		fields.emplace_back(argument->alias, argument->return_type);
	}
	bound_function.return_type = LogicalType::STRUCT(std::move(fields));
	return make_uniq<VariableReturnBindData>(bound_function.return_type);
}

} // namespace

ScalarFunction StructPackFun::GetFunction() {
	ScalarFunction function("struct_pack", {}, LogicalType(LogicalTypeId::STRUCT), StructPackFunction,
	                        StructPackBind);
	function.varargs = LogicalType(LogicalTypeId::ANY);
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	return function;
}

} // namespace vellum
