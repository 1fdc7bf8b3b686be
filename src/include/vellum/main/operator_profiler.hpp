#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/typedefs.hpp"

#include <chrono>
#include <string>

namespace vellum {

class ClientContext;
class DataChunk;
class GlobalSourceState;
class LocalSourceState;
class PhysicalOperator;

//! The time an operator took and the rows it produced.
struct OperatorInformation {
	double time = 0.0;
	idx_t elements_returned = 0;
	//! The operator's display name, stored when its thread state is flushed.
	std::string name;
};

//! One thread's collector of operator timings, flushed into the query's profiler. Does nothing
//! while profiling is off. Used by one thread.
//!
//! This holds only what the code built so far needs: timings and row counts per operator;
//! the detailed metrics of sources come with the profiler's metric settings.
class OperatorProfiler {
public:
	explicit OperatorProfiler(ClientContext &context);

	//! Starts the timer of an operator; InternalException when another one is active.
	void StartOperator(optional_ptr<const PhysicalOperator> phys_op);
	//! Stops the active operator's timer and counts the chunk's rows when one is given;
	//! InternalException when no operator is active.
	void EndOperator(optional_ptr<DataChunk> chunk);
	//! Records the extra parameters of a finished source; InternalException when no operator
	//! is active.
	void FinishSource(GlobalSourceState &gstate, LocalSourceState &lstate);
	//! Stores the operator's name in its entry when it has one; operators call this when a
	//! thread's part of a pipeline ends.
	void Flush(const PhysicalOperator &phys_op);

	bool IsEnabled() const { return enabled; }

	//! The collected information by operator.
	reference_map_t<const PhysicalOperator, OperatorInformation> operator_infos;

private:
	bool enabled;
	//! Whether an operator's timer runs; the operator itself may be unnamed.
	bool operator_active = false;
	optional_ptr<const PhysicalOperator> active_operator;
	std::chrono::steady_clock::time_point start_time;
};

} // namespace vellum
