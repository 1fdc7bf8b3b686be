#include "vellum/planner/query_node/bound_select_node.hpp"

#include "vellum/common/constants.hpp"

namespace vellum {

BoundSelectNode::BoundSelectNode()
    : BoundQueryNode(QueryNodeType::SELECT_NODE), column_count(0), bound_column_count(0),
      projection_index(DConstants::INVALID_INDEX), group_index(DConstants::INVALID_INDEX),
      aggregate_index(DConstants::INVALID_INDEX), groupings_index(DConstants::INVALID_INDEX),
      window_index(DConstants::INVALID_INDEX), prune_index(DConstants::INVALID_INDEX), need_prune(false) {}

BoundSelectNode::~BoundSelectNode() = default;

} // namespace vellum
