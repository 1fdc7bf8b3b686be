#pragma once

#include "vellum/common/enums/metric_type.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/main/operator_profiler.hpp"

#include <atomic>
#include <mutex>
#include <string>

namespace vellum {

class ClientContext;
class PhysicalOperator;

//! The profiler of one connection's queries, held shared by its client data.
//!
//! Least form: it tracks whether a query is being profiled, counts the bytes that file
//! handles move and merges the per-operator timings and row counts of a query's threads;
//! phase timings are not recorded and no profile is rendered yet.
class QueryProfiler {
public:
	explicit QueryProfiler(ClientContext &context);

	struct QueryMetrics {
		std::atomic<idx_t> bytes_read{0};
		std::atomic<idx_t> bytes_written{0};
	};

	//! Whether the connection's queries are profiled.
	bool IsEnabled() const;
	//! Starts profiling the query when profiling is enabled and no query is being profiled.
	void StartQuery(const std::string &query, bool is_explain_analyze = false, bool start_at_optimizer = false);
	//! Ends profiling the current query.
	void EndQuery();
	//! Times a planning phase.
	void StartPhase(MetricsType phase_metric);
	void EndPhase();
	//! Whether a query is being profiled.
	bool IsRunning() const;
	//! Adds to the bytes read or written when profiling is enabled; lock-free.
	void AddBytesRead(idx_t bytes);
	void AddBytesWritten(idx_t bytes);

	//! Starts the operator profile of a plan when profiling is enabled.
	void Initialize(const PhysicalOperator &root);
	//! Merges one thread's operator timings and counts when profiling is enabled.
	void Flush(OperatorProfiler &profiler);
	//! Records the time threads spent blocked, in seconds, when profiling is enabled.
	void SetInfo(const double &blocking_time);

	//! The merged information of an operator; zeroes when it reported nothing.
	OperatorInformation GetOperatorInformation(const PhysicalOperator &op);
	double GetBlockedThreadTime();

	//! The profiler of the context's client data; InternalException when there is none.
	static QueryProfiler &Get(ClientContext &context);

	QueryMetrics query_metrics;

private:
	ClientContext &context;
	mutable std::mutex lock;
	bool running = false;
	std::string query;
	bool is_explain_analyze = false;
	optional_ptr<const PhysicalOperator> root;
	reference_map_t<const PhysicalOperator, OperatorInformation> operator_infos;
	double blocked_thread_time = 0.0;
};

//! The text with every byte that is not an ASCII letter, digit, blank, "-", "." or "_"
//! written as "\x" and two lower-case hexadecimal digits, so that unprintable bytes show.
std::string PrettyPrintString(const std::string &text);

} // namespace vellum
