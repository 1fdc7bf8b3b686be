#include "vellum/main/operator_profiler.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/main/client_config.hpp"

namespace vellum {

OperatorProfiler::OperatorProfiler(ClientContext &context)
    : enabled(ClientConfig::GetConfig(context).enable_profiler) {}

void OperatorProfiler::StartOperator(optional_ptr<const PhysicalOperator> phys_op) {
	if (!enabled) {
		return;
	}
	if (operator_active) {
		throw InternalException("OperatorProfiler: Attempting to call StartOperator while another operator is active");
	}
	operator_active = true;
	active_operator = phys_op;
	start_time = std::chrono::steady_clock::now();
}

void OperatorProfiler::EndOperator(optional_ptr<DataChunk> chunk) {
	if (!enabled) {
		return;
	}
	if (!operator_active) {
		throw InternalException("OperatorProfiler: Attempting to call EndOperator while no operator is active");
	}
	operator_active = false;
	if (!active_operator) {
		return;
	}
	auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_time).count();
	auto &info = operator_infos[*active_operator];
	info.time += elapsed;
	if (chunk) {
		info.elements_returned += chunk->RowCount();
	}
	active_operator = nullptr;
}

void OperatorProfiler::FinishSource(GlobalSourceState &gstate, LocalSourceState &lstate) {
	if (!enabled) {
		return;
	}
	if (!operator_active) {
		throw InternalException("OperatorProfiler: Attempting to call FinishSource while no operator is active");
	}
}

void OperatorProfiler::Flush(const PhysicalOperator &phys_op) {
	auto entry = operator_infos.find(phys_op);
	if (entry == operator_infos.end()) {
		return;
	}
	entry->second.name = phys_op.GetName();
}

} // namespace vellum
