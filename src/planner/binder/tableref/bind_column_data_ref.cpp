// Rows held in memory as a table reference.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/parser/tableref/column_data_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/operator/logical_column_data_get.hpp"
#include "vellum/planner/tableref/bound_column_data_ref.hpp"

namespace vellum {

BoundColumnDataRef::BoundColumnDataRef(optionally_owned_ptr<ColumnDataCollection> collection_p)
    : BoundTableRef(TableReferenceType::COLUMN_DATA), collection(std::move(collection_p)) {}

BoundColumnDataRef::~BoundColumnDataRef() = default;

unique_ptr<BoundTableRef> Binder::Bind(ColumnDataRef &ref) {
	auto types = ref.collection->Types();
	auto result = make_uniq<BoundColumnDataRef>(std::move(ref.collection));
	result->bind_index = GenerateTableIndex();
	// unnamed columns count from 1 here, unlike VALUES lists
	while (ref.expected_names.size() < types.size()) {
		ref.expected_names.push_back("col" + std::to_string(ref.expected_names.size() + 1));
	}
	bind_context.AddGenericBinding(result->bind_index, ref.alias, ref.expected_names, types);
	return std::move(result);
}

unique_ptr<LogicalOperator> Binder::CreatePlan(BoundColumnDataRef &ref) {
	auto types = ref.collection->Types();
	return make_uniq<LogicalColumnDataGet>(ref.bind_index, std::move(types), std::move(ref.collection));
}

} // namespace vellum
