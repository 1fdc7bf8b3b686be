#include "vellum/main/progress_bar.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

QueryProgress::QueryProgress() : percentage(-1.0), rows_processed(0), total_rows_to_process(0) {}

QueryProgress::QueryProgress(const QueryProgress &other)
    : percentage(other.percentage.load()), rows_processed(other.rows_processed.load()),
      total_rows_to_process(other.total_rows_to_process.load()) {}

QueryProgress &QueryProgress::operator=(const QueryProgress &other) {
	percentage = other.percentage.load();
	rows_processed = other.rows_processed.load();
	total_rows_to_process = other.total_rows_to_process.load();
	return *this;
}

void QueryProgress::Initialize() {
	percentage = -1.0;
	rows_processed = 0;
	total_rows_to_process = 0;
}

void QueryProgress::Restart() {
	percentage = 0.0;
	rows_processed = 0;
	total_rows_to_process = 0;
}

ProgressBarDisplay::~ProgressBarDisplay() = default;

ProgressBar::ProgressBar(Executor &executor, idx_t show_progress_after,
                         progress_bar_display_create_func_t create_display_func)
    : executor(executor), show_progress_after(show_progress_after) {
	if (create_display_func) {
		display = create_display_func();
	}
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::Start() {
	query_progress.Restart();
}

void ProgressBar::Update(bool final) {
	throw NotImplementedException("Refreshing the progress bar is not implemented yet");
}

QueryProgress ProgressBar::GetDetailedQueryProgress() {
	return query_progress;
}

unique_ptr<ProgressBarDisplay> ProgressBar::DefaultProgressBarDisplay() {
	throw NotImplementedException("The terminal progress bar display is not implemented yet");
}

void ProgressBar::SystemOverrideCheck(ClientConfig &config) {
	if (config.progress_bar_disable_reason != nullptr) {
		throw InvalidInputException("Could not change the progress bar setting because: '%s'",
		                            config.progress_bar_disable_reason);
	}
}

} // namespace vellum
