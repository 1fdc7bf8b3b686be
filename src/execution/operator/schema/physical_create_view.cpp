#include "vellum/execution/operator/schema/physical_create_view.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"

namespace vellum {

PhysicalCreateView::PhysicalCreateView(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                       unique_ptr<CreateViewInfo> info_p, idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::CREATE_VIEW, std::move(types), estimated_cardinality),
      info(std::move(info_p)) {}

PhysicalCreateView::~PhysicalCreateView() = default;

SourceResultType PhysicalCreateView::GetData(ExecutionContext &context, DataChunk &chunk,
                                             OperatorSourceInput &input) const {
	auto &catalog = Catalog::GetCatalog(context.client, info->catalog);
	catalog.CreateView(context.client, *info);
	return SourceResultType::FINISHED;
}

} // namespace vellum
