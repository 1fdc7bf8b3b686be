#pragma once

#include "vellum/common/enums/pending_execution_result.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class ClientContext;
class PhysicalOperator;
class QueryResult;

//! Runs one physical plan as pipelines of tasks.
//!
//! Least form: an executor can be made and cancelled; initialising it with a plan raises
//! NotImplementedException until pipelines and tasks exist, so no task ever runs.
class Executor {
public:
	explicit Executor(ClientContext &context) : context(context) {}

	void Initialize(PhysicalOperator &physical_plan) {
		throw NotImplementedException("Executing a physical plan is not implemented yet");
	}
	PendingExecutionResult ExecuteTask(bool dry_run = false) {
		throw NotImplementedException("Executing a physical plan is not implemented yet");
	}
	//! Nothing runs, so nothing needs stopping.
	void CancelTasks() {}
	void WaitForTask() {}
	bool ExecutionIsFinished() { return false; }
	unique_ptr<QueryResult> GetResult() {
		throw NotImplementedException("Executing a physical plan is not implemented yet");
	}
	vector<LogicalType> GetTypes() {
		throw NotImplementedException("Executing a physical plan is not implemented yet");
	}
	bool HasError() { return false; }
	ErrorData GetError() { return ErrorData(); }

private:
	ClientContext &context;
};

} // namespace vellum
