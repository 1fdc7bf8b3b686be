#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/main/client_config.hpp"

#include <atomic>

namespace vellum {

class Executor;

//! The progress of a connection's running query, written by its progress bar and read by any
//! thread.
struct QueryProgress {
	QueryProgress();
	QueryProgress(const QueryProgress &other);
	QueryProgress &operator=(const QueryProgress &other);

	//! Percentage -1 (unknown), no rows.
	void Initialize();
	//! Percentage 0, no rows.
	void Restart();
	double GetPercentage() const { return percentage; }
	uint64_t GetRowsProcesseed() const { return rows_processed; }
	uint64_t GetTotalRowsToProcess() const { return total_rows_to_process; }

	std::atomic<double> percentage;
	std::atomic<uint64_t> rows_processed;
	std::atomic<uint64_t> total_rows_to_process;
};

//! Where a progress bar draws itself.
class ProgressBarDisplay {
public:
	virtual ~ProgressBarDisplay();

	virtual void Update(double percentage) = 0;
	virtual void Finish() = 0;
};

//! The progress bar of a running query.
//!
//! Least form: it is made and started with its query; refreshing it from the executor's
//! pipeline progress raises NotImplementedException until the bar itself is built.
class ProgressBar {
public:
	ProgressBar(Executor &executor, idx_t show_progress_after, progress_bar_display_create_func_t create_display_func);
	~ProgressBar();

	void Start();
	//! Refreshes the bar from the executor's progress; `final` draws completion.
	void Update(bool final);
	QueryProgress GetDetailedQueryProgress();

	//! The display used when the connection has none of its own: the terminal.
	static unique_ptr<ProgressBarDisplay> DefaultProgressBarDisplay();
	//! InvalidInputException when the configuration says why the bar may not be changed.
	static void SystemOverrideCheck(ClientConfig &config);

private:
	Executor &executor;
	idx_t show_progress_after;
	unique_ptr<ProgressBarDisplay> display;
	QueryProgress query_progress;
};

} // namespace vellum
