// Reading a stored plan: the common properties, then the class of the stored operator type.

#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/planner/logical_operator.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/planner/operator/logical_any_join.hpp"
#include "vellum/planner/operator/logical_column_data_get.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_create.hpp"
#include "vellum/planner/operator/logical_create_table.hpp"
#include "vellum/planner/operator/logical_cross_product.hpp"
#include "vellum/planner/operator/logical_cte.hpp"
#include "vellum/planner/operator/logical_cte_ref.hpp"
#include "vellum/planner/operator/logical_delim_get.hpp"
#include "vellum/planner/operator/logical_distinct.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"
#include "vellum/planner/operator/logical_expression_get.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_limit.hpp"
#include "vellum/planner/operator/logical_order.hpp"
#include "vellum/planner/operator/logical_pivot.hpp"
#include "vellum/planner/operator/logical_positional_join.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_sample.hpp"
#include "vellum/planner/operator/logical_set_operation.hpp"
#include "vellum/planner/operator/logical_top_n.hpp"
#include "vellum/planner/operator/logical_unnest.hpp"
#include "vellum/planner/operator/logical_window.hpp"

namespace vellum {

namespace {

unique_ptr<LogicalOperator> DeserializeOperator(LogicalOperatorType type, Deserializer &deserializer) {
	switch (type) {
	case LogicalOperatorType::LOGICAL_PROJECTION:
		return LogicalProjection::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_FILTER:
		return LogicalFilter::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_AGGREGATE_AND_GROUP_BY:
		return LogicalAggregate::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_WINDOW:
		return LogicalWindow::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_UNNEST:
		return LogicalUnnest::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_LIMIT:
		return LogicalLimit::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_ORDER_BY:
		return LogicalOrder::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_TOP_N:
		return LogicalTopN::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_DISTINCT:
		return LogicalDistinct::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_SAMPLE:
		return LogicalSample::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_PIVOT:
		return LogicalPivot::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_GET:
		return LogicalGet::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_UNION:
	case LogicalOperatorType::LOGICAL_EXCEPT:
	case LogicalOperatorType::LOGICAL_INTERSECT:
		return LogicalSetOperation::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_RECURSIVE_CTE:
		return LogicalRecursiveCTE::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_MATERIALIZED_CTE:
		return LogicalMaterializedCTE::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_CHUNK_GET:
		return LogicalColumnDataGet::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_EXPRESSION_GET:
		return LogicalExpressionGet::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_CTE_REF:
		return LogicalCTERef::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_DELIM_GET:
		return LogicalDelimGet::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_DUMMY_SCAN:
		return LogicalDummyScan::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_EMPTY_RESULT:
		return LogicalEmptyResult::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_DELIM_JOIN:
	case LogicalOperatorType::LOGICAL_COMPARISON_JOIN:
	case LogicalOperatorType::LOGICAL_ASOF_JOIN:
		return LogicalComparisonJoin::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_ANY_JOIN:
		return LogicalAnyJoin::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_CROSS_PRODUCT:
		return LogicalCrossProduct::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_POSITIONAL_JOIN:
		return LogicalPositionalJoin::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_CREATE_TABLE:
		return LogicalCreateTable::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_CREATE_SEQUENCE:
	case LogicalOperatorType::LOGICAL_CREATE_VIEW:
	case LogicalOperatorType::LOGICAL_CREATE_SCHEMA:
	case LogicalOperatorType::LOGICAL_CREATE_MACRO:
	case LogicalOperatorType::LOGICAL_CREATE_TYPE:
		return LogicalCreate::Deserialize(deserializer);
	case LogicalOperatorType::LOGICAL_COPY_TO_FILE:
	case LogicalOperatorType::LOGICAL_COPY_DATABASE:
	case LogicalOperatorType::LOGICAL_INSERT:
	case LogicalOperatorType::LOGICAL_DELETE:
	case LogicalOperatorType::LOGICAL_UPDATE:
	case LogicalOperatorType::LOGICAL_MERGE_INTO:
	case LogicalOperatorType::LOGICAL_ALTER:
	case LogicalOperatorType::LOGICAL_CREATE_INDEX:
	case LogicalOperatorType::LOGICAL_DROP:
	case LogicalOperatorType::LOGICAL_TRANSACTION:
	case LogicalOperatorType::LOGICAL_ATTACH:
	case LogicalOperatorType::LOGICAL_DETACH:
	case LogicalOperatorType::LOGICAL_EXPLAIN:
	case LogicalOperatorType::LOGICAL_EXPORT:
	case LogicalOperatorType::LOGICAL_VACUUM:
	case LogicalOperatorType::LOGICAL_SET:
	case LogicalOperatorType::LOGICAL_LOAD:
	case LogicalOperatorType::LOGICAL_RESET:
	case LogicalOperatorType::LOGICAL_EXTENSION_OPERATOR:
		// these kinds have readers, which arrive with their operator classes
		throw NotImplementedException("Reading stored %s operators is not implemented yet",
		                              EnumUtil::ToChars<LogicalOperatorType>(type));
	default:
		throw SerializationException("Unsupported type for deserialization of LogicalOperator!");
	}
}

} // namespace

unique_ptr<LogicalOperator> LogicalOperator::Deserialize(Deserializer &deserializer) {
	auto type = deserializer.ReadProperty<LogicalOperatorType>(100, "type");
	auto children = deserializer.ReadPropertyWithDefault<vector<unique_ptr<LogicalOperator>>>(101, "children");
	deserializer.Set<LogicalOperatorType>(type);
	auto result = DeserializeOperator(type, deserializer);
	deserializer.Unset<LogicalOperatorType>();
	result->children = std::move(children);
	return result;
}

} // namespace vellum
