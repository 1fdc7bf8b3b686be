// The settings of the task scheduler: the worker-thread counts, pinning, partial processing and
// the allocator controls of the workers. On a running database the scheduler takes new counts
// when it next relaunches its workers, between queries; pinning applies to workers launched
// later and partial processing to the next task the client thread runs.

#include "vellum/common/exception.hpp"
#include "vellum/common/enums/thread_pin_mode.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/string_util.hpp"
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

// ---------------------------------------------------------------------------
// pin_threads
// ---------------------------------------------------------------------------

void PinThreadsSetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config, const Value &input) {
	auto text = StringUtil::Upper(input.ToString());
	config.options.pin_threads = EnumUtil::FromString<ThreadPinMode>(text.c_str());
}

void PinThreadsSetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	config.options.pin_threads = DBConfigOptions().pin_threads;
}

Value PinThreadsSetting::GetSetting(const ClientContext &context) {
	auto &config = DBConfig::GetConfig(context);
	return Value(StringUtil::Lower(EnumUtil::ToChars<ThreadPinMode>(config.options.pin_threads)));
}

// ---------------------------------------------------------------------------
// scheduler_process_partial
// ---------------------------------------------------------------------------

void SchedulerProcessPartialSetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config,
                                               const Value &input) {
	config.options.scheduler_process_partial = input.GetValue<bool>();
}

void SchedulerProcessPartialSetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	config.options.scheduler_process_partial = DBConfigOptions().scheduler_process_partial;
}

Value SchedulerProcessPartialSetting::GetSetting(const ClientContext &context) {
	auto &config = DBConfig::GetConfig(context);
	return Value::BOOLEAN(config.options.scheduler_process_partial);
}

// ---------------------------------------------------------------------------
// allocator_flush_threshold
// ---------------------------------------------------------------------------

void AllocatorFlushThresholdSetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config,
                                               const Value &input) {
	auto threshold = DBConfig::ParseMemoryLimit(input.ToString());
	config.options.allocator_flush_threshold = threshold;
	if (db) {
		TaskScheduler::GetScheduler(*db).SetAllocatorFlushTreshold(threshold);
	}
}

void AllocatorFlushThresholdSetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	auto threshold = DBConfigOptions().allocator_flush_threshold;
	config.options.allocator_flush_threshold = threshold;
	if (db) {
		TaskScheduler::GetScheduler(*db).SetAllocatorFlushTreshold(threshold);
	}
}

Value AllocatorFlushThresholdSetting::GetSetting(const ClientContext &context) {
	auto &config = DBConfig::GetConfig(context);
	return Value(StringUtil::BytesToHumanReadableString(config.options.allocator_flush_threshold));
}

// ---------------------------------------------------------------------------
// allocator_background_threads
// ---------------------------------------------------------------------------

bool AllocatorBackgroundThreadsSetting::OnGlobalSet(optional_ptr<DatabaseInstance> db, DBConfig &config,
                                                    const Value &input) {
	if (db) {
		TaskScheduler::GetScheduler(*db).SetAllocatorBackgroundThreads(input.GetValue<bool>());
	}
	return true;
}

bool AllocatorBackgroundThreadsSetting::OnGlobalReset(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	if (db) {
		TaskScheduler::GetScheduler(*db).SetAllocatorBackgroundThreads(false);
	}
	return true;
}

void AllocatorBackgroundThreadsSetting::SetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config,
                                                  const Value &input) {
	if (!OnGlobalSet(db, config, input)) {
		return;
	}
	config.options.allocator_background_threads = input.GetValue<bool>();
}

void AllocatorBackgroundThreadsSetting::ResetGlobal(optional_ptr<DatabaseInstance> db, DBConfig &config) {
	if (!OnGlobalReset(db, config)) {
		return;
	}
	config.options.allocator_background_threads = DBConfigOptions().allocator_background_threads;
}

Value AllocatorBackgroundThreadsSetting::GetSetting(const ClientContext &context) {
	auto &config = DBConfig::GetConfig(context);
	return Value::BOOLEAN(config.options.allocator_background_threads);
}

} // namespace vellum
