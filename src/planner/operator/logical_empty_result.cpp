#include "vellum/planner/operator/logical_empty_result.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

LogicalEmptyResult::LogicalEmptyResult() : LogicalOperator(LogicalOperatorType::LOGICAL_EMPTY_RESULT) {}

LogicalEmptyResult::LogicalEmptyResult(vector<LogicalType> return_types_p, vector<ColumnBinding> bindings_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_EMPTY_RESULT), return_types(std::move(return_types_p)),
      bindings(std::move(bindings_p)) {}

LogicalEmptyResult::LogicalEmptyResult(unique_ptr<LogicalOperator> op)
    : LogicalOperator(LogicalOperatorType::LOGICAL_EMPTY_RESULT) {
	if (!op) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	bindings = op->GetColumnBindings();
	op->ResolveOperatorTypes();
	return_types = op->types;
}

void LogicalEmptyResult::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "return_types", return_types);
	serializer.WritePropertyWithDefault(201, "bindings", bindings);
}

unique_ptr<LogicalOperator> LogicalEmptyResult::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<LogicalEmptyResult>();
	deserializer.ReadPropertyWithDefault(200, "return_types", result->return_types);
	deserializer.ReadPropertyWithDefault(201, "bindings", result->bindings);
	return std::move(result);
}

} // namespace vellum
