#include "vellum/planner/operator/logical_unnest.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

LogicalUnnest::LogicalUnnest(idx_t unnest_index_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_UNNEST), unnest_index(unnest_index_p) {}

vector<ColumnBinding> LogicalUnnest::GetColumnBindings() {
	auto result = children[0]->GetColumnBindings();
	for (idx_t i = 0; i < expressions.size(); i++) {
		result.emplace_back(unnest_index, i);
	}
	return result;
}

void LogicalUnnest::ResolveTypes() {
	types.insert(types.end(), children[0]->types.begin(), children[0]->types.end());
	for (auto &expr : expressions) {
		types.push_back(expr->return_type);
	}
}

vector<idx_t> LogicalUnnest::GetTableIndex() const {
	return vector<idx_t>{unnest_index};
}

void LogicalUnnest::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "unnest_index", unnest_index);
	serializer.WritePropertyWithDefault(201, "expressions", expressions);
}

unique_ptr<LogicalOperator> LogicalUnnest::Deserialize(Deserializer &deserializer) {
	auto unnest_index = deserializer.ReadPropertyWithDefault<idx_t>(200, "unnest_index");
	auto result = make_uniq<LogicalUnnest>(unnest_index);
	deserializer.ReadPropertyWithDefault(201, "expressions", result->expressions);
	return std::move(result);
}

} // namespace vellum
