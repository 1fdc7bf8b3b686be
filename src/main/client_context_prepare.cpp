// Planning statements into prepared data, rebinding them, and starting their executions.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/operator/helper/physical_result_collector.hpp"
#include "vellum/execution/physical_plan.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/main/active_query_context.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/error_manager.hpp"
#include "vellum/main/pending_query_result.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/main/query_profiler.hpp"
#include "vellum/main/valid_checker.hpp"
#include "vellum/optimizer/optimizer.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/planner/planner.hpp"
#include "vellum/transaction/meta_transaction.hpp"

namespace vellum {

shared_ptr<PreparedStatementData>
ClientContext::CreatePreparedStatementInternal(ClientContextLock &lock, const std::string &query,
                                               unique_ptr<SQLStatement> statement,
                                               optional_ptr<case_insensitive_bound_parameter_data_t> values) {
	auto result = make_shared_ptr<PreparedStatementData>(statement->type);
	auto &profiler = QueryProfiler::Get(*this);
	profiler.StartQuery(query, IsExplainAnalyze(statement.get()), true);
	profiler.StartPhase(MetricsType::PLANNER);
	Planner planner(*this);
	if (values) {
		// The binder takes the type of a parameter it cannot infer from the supplied values.
		for (auto &value : *values) {
			planner.parameter_data.emplace(value.first, value.second);
		}
	}
	planner.CreatePlan(std::move(statement));
	D_ASSERT(planner.plan || !planner.properties.bound_all_parameters);
	profiler.EndPhase();

	auto plan = std::move(planner.plan);
	result->properties = planner.properties;
	result->names = planner.names;
	result->types = planner.types;
	result->parameter_map = std::move(planner.value_map);
	if (!planner.properties.bound_all_parameters) {
		return result;
	}
	if (config.enable_optimizer && plan->RequireOptimizer()) {
		profiler.StartPhase(MetricsType::ALL_OPTIMIZERS);
		Optimizer optimizer(*planner.binder, *this);
		plan = optimizer.Optimize(std::move(plan));
		profiler.EndPhase();
	}
	profiler.StartPhase(MetricsType::PHYSICAL_PLANNER);
	PhysicalPlanGenerator physical_planner(*this);
	result->physical_plan = physical_planner.Plan(std::move(plan));
	profiler.EndPhase();
	return result;
}

shared_ptr<PreparedStatementData> ClientContext::CreatePreparedStatement(
    ClientContextLock &lock, const std::string &query, unique_ptr<SQLStatement> statement,
    optional_ptr<case_insensitive_bound_parameter_data_t> values, PreparedStatementMode mode) {
	// States are asked on copies of the list, so that hooks may change the registrations.
	bool can_request_rebind = false;
	for (auto &state : registered_state->States()) {
		if (state->CanRequestRebind()) {
			can_request_rebind = true;
		}
	}
	if (!can_request_rebind) {
		return CreatePreparedStatementInternal(lock, query, std::move(statement), values);
	}
	// Plan a copy, so that the statement itself is still at hand for the one retry.
	auto copied_statement = statement->Copy();
	auto rebind = RebindQueryInfo::NO_REBIND;
	try {
		auto result = CreatePreparedStatementInternal(lock, query, std::move(copied_statement), values);
		for (auto &state : registered_state->States()) {
			if (state->OnFinalizePrepare(*this, *result, mode) == RebindQueryInfo::ATTEMPT_REBIND) {
				rebind = RebindQueryInfo::ATTEMPT_REBIND;
			}
		}
		if (rebind == RebindQueryInfo::NO_REBIND) {
			return result;
		}
	} catch (std::exception &ex) {
		ErrorData error(ex);
		for (auto &state : registered_state->States()) {
			if (state->OnPrepareError(*this, *statement, error) == RebindQueryInfo::ATTEMPT_REBIND) {
				rebind = RebindQueryInfo::ATTEMPT_REBIND;
			}
		}
		if (rebind == RebindQueryInfo::NO_REBIND) {
			throw;
		}
	}
	return CreatePreparedStatementInternal(lock, query, std::move(statement), values);
}

void ClientContext::RebindPreparedStatement(ClientContextLock &lock, const std::string &query,
                                            shared_ptr<PreparedStatementData> &prepared,
                                            const PendingQueryParameters &parameters) {
	if (!prepared->parsed_statement) {
		throw InternalException("ClientContext::RebindPreparedStatement called but PreparedStatementData did not "
		                        "have an unbound statement so rebinding cannot be done");
	}
	// The new record replaces the old one only for this execution; other holders keep theirs.
	auto new_prepared = CreatePreparedStatement(lock, query, prepared->parsed_statement->Copy(), parameters.parameters,
	                                            PreparedStatementMode::PREPARE_ONLY);
	new_prepared->properties.parameter_count = prepared->properties.parameter_count;
	prepared = std::move(new_prepared);
	prepared->properties.bound_all_parameters = false;
}

void ClientContext::CheckIfPreparedStatementIsExecutable(PreparedStatementData &statement) {
	if (transaction.HasActiveTransaction() && ValidChecker::IsInvalidated(transaction.ActiveTransaction()) &&
	    statement.properties.requires_valid_transaction) {
		throw ErrorManager::InvalidatedTransaction(*this);
	}
	auto &manager = DatabaseManager::Get(*this);
	for (auto &modified : statement.properties.modified_databases) {
		auto entry = manager.GetDatabase(*this, modified.first);
		if (!entry) {
			throw InvalidInputException("Database \"%s\" not found", modified.first);
		}
		if (entry->IsReadOnly()) {
			throw InvalidInputException("Cannot execute statement of type \"%s\" on database \"%s\" which is "
			                            "attached in read-only mode!",
			                            StatementTypeToString(statement.statement_type), modified.first);
		}
		MetaTransaction::Get(*this).ModifyDatabase(*entry);
	}
}

unique_ptr<PendingQueryResult> ClientContext::PendingPreparedStatement(ClientContextLock &lock,
                                                                       const std::string &query,
                                                                       shared_ptr<PreparedStatementData> prepared,
                                                                       const PendingQueryParameters &parameters) {
	CheckIfPreparedStatementIsExecutable(*prepared);
	auto rebind = prepared->RequireRebind(*this, parameters.parameters) ? RebindQueryInfo::ATTEMPT_REBIND
	                                                                    : RebindQueryInfo::NO_REBIND;
	PreparedStatementCallbackInfo info(*prepared, parameters);
	for (auto &state : registered_state->States()) {
		if (state->OnExecutePrepared(*this, info, rebind) == RebindQueryInfo::ATTEMPT_REBIND) {
			rebind = RebindQueryInfo::ATTEMPT_REBIND;
		}
	}
	if (rebind == RebindQueryInfo::ATTEMPT_REBIND) {
		RebindPreparedStatement(lock, query, prepared, parameters);
		CheckIfPreparedStatementIsExecutable(*prepared);
	}
	return PendingPreparedStatementInternal(lock, prepared, parameters);
}

unique_ptr<PendingQueryResult>
ClientContext::PendingPreparedStatementInternal(ClientContextLock &lock, shared_ptr<PreparedStatementData> &prepared,
                                                const PendingQueryParameters &parameters) {
	D_ASSERT(active_query);
	auto &statement = *prepared;
	BindPreparedStatementParameters(statement, parameters);

	active_query->executor = make_uniq<Executor>(*this);
	auto &executor = *active_query->executor;
	if (config.enable_progress_bar) {
		progress_bar_display_create_func_t display_create_func = nullptr;
		if (config.print_progress_bar) {
			display_create_func = config.progress_bar_display_factory ? config.progress_bar_display_factory
			                                                          : ProgressBar::DefaultProgressBarDisplay;
		}
		active_query->progress_bar =
		    make_uniq<ProgressBar>(executor, static_cast<idx_t>(config.progress_bar_wait_time), display_create_func);
		active_query->progress_bar->Start();
		query_progress.Restart();
	}
	auto stream_result = parameters.allow_stream_result && statement.properties.allow_stream_result;
	statement.streams_result = stream_result;
	// A collector factory of the connection replaces only the materialising collectors.
	get_result_collector_t collector_factory = PhysicalResultCollector::GetResultCollector;
	if (!stream_result && config.result_collector_factory) {
		collector_factory = config.result_collector_factory;
	}
	auto &collector = collector_factory(*this, statement);
	executor.Initialize(collector);
	auto types = executor.GetTypes();
	D_ASSERT(types == statement.types);

	auto pending_result = make_uniq<PendingQueryResult>(shared_from_this(), *prepared, std::move(types), stream_result);
	active_query->prepared = prepared;
	active_query->open_result = pending_result.get();
	return pending_result;
}

} // namespace vellum
