#include "vellum/planner/operator/logical_top_n.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/planner/filter/dynamic_filter.hpp"

#include <algorithm>

namespace vellum {

LogicalTopN::LogicalTopN(vector<BoundOrderByNode> orders_p, idx_t limit_p, idx_t offset_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_TOP_N), orders(std::move(orders_p)), limit(limit_p),
      offset(offset_p) {}

LogicalTopN::~LogicalTopN() = default;

vector<ColumnBinding> LogicalTopN::GetColumnBindings() {
	return children[0]->GetColumnBindings();
}

void LogicalTopN::ResolveTypes() {
	types = children[0]->types;
}

idx_t LogicalTopN::EstimateCardinality(ClientContext &context) {
	auto child_cardinality = LogicalOperator::EstimateCardinality(context);
	return std::min(child_cardinality, limit);
}

void LogicalTopN::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "orders", orders);
	serializer.WritePropertyWithDefault(201, "limit", limit);
	serializer.WritePropertyWithDefault(202, "offset", offset);
}

unique_ptr<LogicalOperator> LogicalTopN::Deserialize(Deserializer &deserializer) {
	auto orders = deserializer.ReadPropertyWithDefault<vector<BoundOrderByNode>>(200, "orders");
	auto limit = deserializer.ReadPropertyWithDefault<idx_t>(201, "limit");
	auto offset = deserializer.ReadPropertyWithDefault<idx_t>(202, "offset");
	return make_uniq<LogicalTopN>(std::move(orders), limit, offset);
}

} // namespace vellum
