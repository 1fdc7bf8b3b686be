#include "vellum/planner/operator/logical_window.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

LogicalWindow::LogicalWindow(idx_t window_index_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_WINDOW), window_index(window_index_p) {}

vector<ColumnBinding> LogicalWindow::GetColumnBindings() {
	auto result = children[0]->GetColumnBindings();
	for (idx_t i = 0; i < expressions.size(); i++) {
		result.emplace_back(window_index, i);
	}
	return result;
}

void LogicalWindow::ResolveTypes() {
	types.insert(types.end(), children[0]->types.begin(), children[0]->types.end());
	for (auto &expr : expressions) {
		types.push_back(expr->return_type);
	}
}

vector<idx_t> LogicalWindow::GetTableIndex() const {
	return vector<idx_t>{window_index};
}

void LogicalWindow::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "window_index", window_index);
	serializer.WritePropertyWithDefault(201, "expressions", expressions);
}

unique_ptr<LogicalOperator> LogicalWindow::Deserialize(Deserializer &deserializer) {
	auto window_index = deserializer.ReadPropertyWithDefault<idx_t>(200, "window_index");
	auto result = make_uniq<LogicalWindow>(window_index);
	deserializer.ReadPropertyWithDefault(201, "expressions", result->expressions);
	return std::move(result);
}

} // namespace vellum
