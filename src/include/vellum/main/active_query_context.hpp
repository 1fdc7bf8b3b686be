#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/main/progress_bar.hpp"
#include "vellum/main/query_result.hpp"
#include "vellum/parallel/executor.hpp"

#include <string>

namespace vellum {

class PreparedStatementData;

//! The one running query of a connection, owned by its context. Destroying it destroys the
//! progress bar, then the executor, then releases the prepared data and the text.
struct ActiveQueryContext {
	std::string query;
	shared_ptr<PreparedStatementData> prepared;
	unique_ptr<Executor> executor;
	unique_ptr<ProgressBar> progress_bar;
	//! The one result allowed to drive the query: the pending result, later a stream result.
	optional_ptr<BaseQueryResult> open_result;
};

} // namespace vellum
