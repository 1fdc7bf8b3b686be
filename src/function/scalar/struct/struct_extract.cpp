#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/scalar/struct_functions.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/storage/statistics/nested_stats.hpp"

namespace vellum {

namespace {

void StructExtractFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &expr = state.expr.Cast<BoundFunctionExpression>();
	auto &info = expr.bind_data->Cast<StructExtractBindData>();
	// the members of a struct vector are aligned to its rows, also behind a dictionary, whose
	// slicing slices them too: the member is the result as it stands
	auto &members = StructVector::GetEntries(args.columns[0]);
	result.Reference(*members[info.index]);
}

//! Checks the struct argument and makes the record take its exact type, so that it reaches
//! the kernel uncast.
const child_list_t<LogicalType> &BindStructArgument(ScalarFunction &bound_function,
                                                    vector<unique_ptr<Expression>> &arguments) {
	auto &struct_type = arguments[0]->return_type;
	if (struct_type.id() == LogicalTypeId::UNKNOWN) {
		throw ParameterNotResolvedException();
	}
	auto &members = StructType::GetChildTypes(struct_type);
	if (members.empty()) {
		throw InternalException("Can't extract something from an empty struct");
	}
	return members;
}

unique_ptr<FunctionData> StructExtractBind(ClientContext &context, ScalarFunction &bound_function,
                                           vector<unique_ptr<Expression>> &arguments) {
	auto &members = BindStructArgument(bound_function, arguments);
	auto &struct_type = arguments[0]->return_type;
	if (StructType::IsUnnamed(struct_type)) {
		throw BinderException("struct_extract with a string key cannot be used on an unnamed struct, use a numeric "
		                      "index instead");
	}
	bound_function.arguments[0] = struct_type;
	auto &key_child = *arguments[1];
	if (key_child.HasParameter()) {
		throw ParameterNotResolvedException();
	}
	if (key_child.return_type.id() != LogicalTypeId::VARCHAR || !key_child.IsFoldable()) {
		throw BinderException("Key name for struct_extract needs to be a constant string");
	}
	auto key_value = ExpressionExecutor::EvaluateScalar(context, key_child);
	if (key_value.IsNull() || StringValue::Get(key_value).empty()) {
		throw BinderException("Key name for struct_extract needs to be neither NULL nor empty");
	}
	auto key = StringUtil::Lower(StringValue::Get(key_value));
	for (idx_t i = 0; i < members.size(); i++) {
		if (StringUtil::Lower(members[i].first) == key) {
			bound_function.return_type = members[i].second;
			return StructExtractAtFun::GetBindData(i);
		}
	}
	vector<std::string> names;
	for (auto &member : members) {
		names.push_back(member.first);
	}
	auto closest = StringUtil::TopNJaroWinkler(names, key, 5, 0.5);
	throw BinderException("Could not find key \"%s\" in struct\n%s", key,
	                      StringUtil::CandidatesMessage(closest, "Candidate Entries"));
}

unique_ptr<FunctionData> StructExtractBindInternal(ClientContext &context, ScalarFunction &bound_function,
                                                   vector<unique_ptr<Expression>> &arguments, bool index_overload) {
	auto &members = BindStructArgument(bound_function, arguments);
	auto &struct_type = arguments[0]->return_type;
	if (index_overload && !StructType::IsUnnamed(struct_type)) {
		throw BinderException(
		    "struct_extract with an integer key can only be used on unnamed structs, use a string key instead");
	}
	bound_function.arguments[0] = struct_type;
	auto &key_child = *arguments[1];
	if (key_child.HasParameter()) {
		throw ParameterNotResolvedException();
	}
	if (!key_child.IsFoldable()) {
		throw BinderException("Key index for struct_extract needs to be a constant value");
	}
	auto key_value = ExpressionExecutor::EvaluateScalar(context, key_child);
	auto index = key_value.GetValue<int64_t>();
	if (index < 1 || static_cast<idx_t>(index) > members.size()) {
		throw BinderException("Key index %lld for struct_extract out of range - expected an index between 1 and %llu",
		                      index, members.size());
	}
	bound_function.return_type = members[static_cast<idx_t>(index - 1)].second;
	return StructExtractAtFun::GetBindData(static_cast<idx_t>(index - 1));
}

unique_ptr<FunctionData> StructExtractBindIndex(ClientContext &context, ScalarFunction &bound_function,
                                                vector<unique_ptr<Expression>> &arguments) {
	return StructExtractBindInternal(context, bound_function, arguments, true);
}

unique_ptr<FunctionData> StructExtractAtBind(ClientContext &context, ScalarFunction &bound_function,
                                             vector<unique_ptr<Expression>> &arguments) {
	return StructExtractBindInternal(context, bound_function, arguments, false);
}

//! The statistics of the chosen member, from those of the struct.
unique_ptr<BaseStatistics> PropagateStructExtractStats(ClientContext &context, FunctionStatisticsInput &input) {
	auto &info = input.bind_data->Cast<StructExtractBindData>();
	return StructStats::GetChildStats(input.child_stats[0], info.index).ToUnique();
}

} // namespace

unique_ptr<FunctionData> StructExtractBindData::Copy() const {
	return make_uniq<StructExtractBindData>(index);
}

bool StructExtractBindData::Equals(const FunctionData &other) const {
	return index == other.Cast<StructExtractBindData>().index;
}

ScalarFunction GetKeyExtractFunction() {
	return ScalarFunction("struct_extract", {LogicalTypeId::STRUCT, LogicalType::VARCHAR}, LogicalType::ANY,
	                      StructExtractFunction, StructExtractBind, nullptr, PropagateStructExtractStats);
}

ScalarFunction GetIndexExtractFunction() {
	return ScalarFunction("struct_extract", {LogicalTypeId::STRUCT, LogicalType::BIGINT}, LogicalType::ANY,
	                      StructExtractFunction, StructExtractBindIndex);
}

ScalarFunction GetExtractAtFunction() {
	return ScalarFunction("struct_extract_at", {LogicalTypeId::STRUCT, LogicalType::BIGINT}, LogicalType::ANY,
	                      StructExtractFunction, StructExtractAtBind);
}

ScalarFunctionSet StructExtractFun::GetFunctions() {
	ScalarFunctionSet set("struct_extract");
	set.AddFunction(GetKeyExtractFunction());
	set.AddFunction(GetIndexExtractFunction());
	return set;
}

ScalarFunction StructExtractAtFun::GetFunction() {
	return GetExtractAtFunction();
}

unique_ptr<FunctionData> StructExtractAtFun::GetBindData(idx_t index) {
	return make_uniq<StructExtractBindData>(index);
}

} // namespace vellum
