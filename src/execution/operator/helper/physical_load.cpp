#include "vellum/execution/operator/helper/physical_load.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/extension_helper.hpp"

namespace vellum {

PhysicalLoad::PhysicalLoad(PhysicalPlan &physical_plan, unique_ptr<LoadInfo> info_p, idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, TYPE, {LogicalType::BOOLEAN}, estimated_cardinality), info(std::move(info_p)) {}

SourceResultType PhysicalLoad::GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const {
	auto &client = context.client;
	if (info->load_type == LoadType::LOAD) {
		ExtensionHelper::LoadExternalExtension(client, info->filename);
		return SourceResultType::FINISHED;
	}
	// Installing goes through the extension manager, whose install path (repositories, versions,
	// origin checks) is not built yet: it raises its own not-implemented error.
	auto &db = DatabaseInstance::GetDatabase(client);
	ExtensionHelper::InstallExtension(db, db.GetFileSystem(), info->filename);
	return SourceResultType::FINISHED;
}

} // namespace vellum
