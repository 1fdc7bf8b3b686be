#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/enums/metric_type.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <functional>
#include <string>
#include <unordered_set>

namespace vellum {

class ClientContext;
class PhysicalResultCollector;
class PreparedStatementData;
class ProgressBarDisplay;

//! How the profiler renders a profile.
enum class ProfilerPrintFormat : uint8_t {
	QUERY_TREE = 0,
	JSON = 1,
	QUERY_TREE_OPTIMIZER = 2,
	NO_OUTPUT = 3,
	HTML = 4,
	GRAPHVIZ = 5
};

//! Which plans EXPLAIN shows.
enum class ExplainOutputType : uint8_t { ALL = 0, OPTIMIZED_ONLY = 1, PHYSICAL_ONLY = 2 };

//! Whether the single-arrow lambda notation is accepted.
enum class LambdaSyntax : uint8_t { DEFAULT = 0, ENABLE_SINGLE_ARROW = 1, DISABLE_SINGLE_ARROW = 2 };

//! Which operators the profiler covers.
enum class ProfilingCoverage : uint8_t { SELECT = 0, ALL = 1 };

typedef unique_ptr<ProgressBarDisplay> (*progress_bar_display_create_func_t)();
typedef std::function<PhysicalResultCollector &(ClientContext &context, PreparedStatementData &data)>
    get_result_collector_t;

using profiler_settings_t = std::unordered_set<MetricsType, MetricsTypeHashFunction>;

//! The settings of one connection, held by value in its `ClientContext`. A default-constructed
//! record holds every default (resets copy their field from one). Changed by statements of its
//! own connection, which the context lock serialises, and by the embedding program.
struct ClientConfig {
	ClientConfig();

	std::string home_directory;
	bool enable_profiler = false;
	bool enable_detailed_profiling = false;
	ProfilerPrintFormat profiler_print_format = ProfilerPrintFormat::QUERY_TREE;
	//! The file the profile is written to; empty: the terminal.
	std::string profile_output;
	profiler_settings_t profiler_metrics;
	bool emit_profiler_output = true;
	//! Why the progress bar may not be switched on; null when it may.
	const char *progress_bar_disable_reason = nullptr;
	bool enable_progress_bar = false;
	bool print_progress_bar = true;
	//! Milliseconds a query runs before the progress bar shows.
	int32_t progress_bar_wait_time = 2000;
	//! Bounds the nesting of binders, the depth of plans and the depth of bound expressions.
	idx_t max_expression_depth = 1000;
	bool query_verification_enabled = false;
	bool verify_external = false;
	bool verify_fetch_row = false;
	//! Whether every plan is checked by a serialization round trip before it runs.
	bool verify_serializer = false;
	bool enable_optimizer = true;
	bool enable_caching_operators = true;
	bool verify_parallelism = false;
	bool force_external = false;
	bool force_fetch_row = false;
	bool use_replacement_scans = true;
	//! Bytes buffered between fetches of a streaming result.
	idx_t streaming_buffer_size = 1000000;
	//! Null: the terminal display.
	progress_bar_display_create_func_t progress_bar_display_factory = nullptr;
	ExplainOutputType explain_output_type = ExplainOutputType::PHYSICAL_ONLY;
	LambdaSyntax lambda_syntax = LambdaSyntax::DEFAULT;
	ProfilingCoverage profiling_coverage = ProfilingCoverage::SELECT;
	bool errors_as_json = false;
	//! This connection's values of options without a handler of their own.
	case_insensitive_map_t<Value> set_variables;
	//! The variables of SET VARIABLE.
	case_insensitive_map_t<Value> user_variables;
	//! Chooses the collector of a non-streaming execution when set.
	get_result_collector_t result_collector_factory;
	bool enable_http_logging = true;
	std::string http_logging_output;

public:
	static ClientConfig &GetConfig(ClientContext &context);
	static const ClientConfig &GetConfig(const ClientContext &context);

	//! Whether any statement verification is on.
	bool AnyVerification() const;
	//! Copies the value into `result` and answers true when the variable is set.
	bool GetUserVariable(const std::string &name, Value &result) const;
	//! Sets the variable; a name present under another letter case keeps its first spelling.
	void SetUserVariable(const std::string &name, Value value);
	//! Removes the variable; an absent name is no error.
	void ResetUserVariable(const std::string &name);
	//! The smaller of the available memory and 1,000,000 bytes (1,000,000 when unknown).
	void SetDefaultStreamingBufferSize();
};

} // namespace vellum
