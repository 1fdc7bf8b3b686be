#include "vellum/planner/operator/logical_filter.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"

namespace vellum {

LogicalFilter::LogicalFilter() : LogicalOperator(LogicalOperatorType::LOGICAL_FILTER) {}

LogicalFilter::LogicalFilter(unique_ptr<Expression> expression) : LogicalOperator(LogicalOperatorType::LOGICAL_FILTER) {
	expressions.push_back(std::move(expression));
	SplitPredicates(expressions);
}

vector<ColumnBinding> LogicalFilter::GetColumnBindings() {
	return MapBindings(children[0]->GetColumnBindings(), projection_map);
}

void LogicalFilter::ResolveTypes() {
	types = MapTypes(children[0]->types, projection_map);
}

bool LogicalFilter::SplitPredicates(vector<unique_ptr<Expression>> &expressions) {
	bool found_conjunction = false;
	for (idx_t i = 0; i < expressions.size(); i++) {
		if (expressions[i]->type != ExpressionType::CONJUNCTION_AND) {
			continue;
		}
		auto &conjunction = expressions[i]->Cast<BoundConjunctionExpression>();
		found_conjunction = true;
		for (idx_t k = 1; k < conjunction.children.size(); k++) {
			expressions.push_back(std::move(conjunction.children[k]));
		}
		// the first child takes the conjunction's place and is examined again, so nested
		// conjunctions flatten completely
		expressions[i] = std::move(conjunction.children[0]);
		i--;
	}
	return found_conjunction;
}

void LogicalFilter::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "expressions", expressions);
	serializer.WritePropertyWithDefault(201, "projection_map", projection_map);
}

unique_ptr<LogicalOperator> LogicalFilter::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<LogicalFilter>();
	deserializer.ReadPropertyWithDefault(200, "expressions", result->expressions);
	deserializer.ReadPropertyWithDefault(201, "projection_map", result->projection_map);
	return std::move(result);
}

} // namespace vellum
