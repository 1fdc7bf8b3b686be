// The settings of the worker-thread counts. On a running database the scheduler takes the new
// counts when it next relaunches its workers, between queries.

#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/settings.hpp"
#include "vellum/parallel/task_scheduler.hpp"

namespace vellum {

// ---------------------------------------------------------------------------
// threads
// ---------------------------------------------------------------------------

void ThreadsSetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &input) {
	auto new_value = input.GetValue<int64_t>();
	if (new_value < 1) {
		throw SyntaxException("Must have at least 1 thread!");
	}
	auto new_maximum_threads = NumericCast<idx_t>(new_value);
	if (db) {
		// The record keeps its value when the scheduler refuses the count.
		TaskScheduler::GetScheduler(*db).SetThreads(new_maximum_threads, config.options.external_threads);
	}
	config.options.maximum_threads = new_maximum_threads;
}

void ThreadsSetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	auto new_value = DBConfig::GetSystemMaxThreads(*config.file_system);
	if (db) {
		TaskScheduler::GetScheduler(*db).SetThreads(new_value, config.options.external_threads);
	}
	config.options.maximum_threads = new_value;
}

Value ThreadsSetting::GetSetting(const ClientContext &context) {
	auto &config = DBConfig::GetConfig(context);
	return Value::BIGINT(NumericCast<int64_t>(config.options.maximum_threads));
}

// ---------------------------------------------------------------------------
// external_threads
// ---------------------------------------------------------------------------

bool ExternalThreadsSetting::OnGlobalSet(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &input) {
	auto new_val = input.GetValue<int64_t>();
	if (new_val < 0) {
		throw SyntaxException("Must have a non-negative number of external threads!");
	}
	auto new_external_threads = NumericCast<idx_t>(new_val);
	if (db) {
		TaskScheduler::GetScheduler(*db).SetThreads(config.options.maximum_threads, new_external_threads);
	}
	return true;
}

bool ExternalThreadsSetting::OnGlobalReset(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	if (db) {
		TaskScheduler::GetScheduler(*db).SetThreads(config.options.maximum_threads, 1);
	}
	return true;
}

void ExternalThreadsSetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &input) {
	if (!OnGlobalSet(db, config, input)) {
		return;
	}
	config.options.external_threads = input.GetValue<uint64_t>();
}

void ExternalThreadsSetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	if (!OnGlobalReset(db, config)) {
		return;
	}
	config.options.external_threads = DBConfigOptions().external_threads;
}

Value ExternalThreadsSetting::GetSetting(const ClientContext &context) {
	auto &config = DBConfig::GetConfig(context);
	return Value::UBIGINT(config.options.external_threads);
}

} // namespace vellum
