#include "vellum/execution/operator/schema/physical_create_sequence.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/parser/parsed_data/create_sequence_info.hpp"

namespace vellum {

PhysicalCreateSequence::PhysicalCreateSequence(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                               unique_ptr<CreateSequenceInfo> info_p, idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::CREATE_SEQUENCE, std::move(types), estimated_cardinality),
      info(std::move(info_p)) {}

PhysicalCreateSequence::~PhysicalCreateSequence() = default;

SourceResultType PhysicalCreateSequence::GetData(ExecutionContext &context, DataChunk &chunk,
                                                 OperatorSourceInput &input) const {
	auto &catalog = Catalog::GetCatalog(context.client, info->catalog);
	catalog.CreateSequence(context.client, *info);
	return SourceResultType::FINISHED;
}

} // namespace vellum
