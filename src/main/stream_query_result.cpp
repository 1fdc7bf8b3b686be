#include "vellum/main/stream_query_result.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/main/buffered_data/buffered_data.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/main/valid_checker.hpp"

namespace vellum {

StreamQueryResult::StreamQueryResult(StatementType statement_type, StatementProperties properties,
                                     vector<LogicalType> types, vector<std::string> names,
                                     ClientProperties client_properties, shared_ptr<BufferedData> buffered_data_p)
    : QueryResult(QueryResultType::STREAM_RESULT, statement_type, std::move(properties), std::move(types),
                  std::move(names), std::move(client_properties)),
      buffered_data(std::move(buffered_data_p)) {
	context = buffered_data->GetContext();
}

StreamQueryResult::StreamQueryResult(ErrorData error) : QueryResult(QueryResultType::STREAM_RESULT, std::move(error)) {}

StreamQueryResult::~StreamQueryResult() = default;

bool StreamQueryResult::IsChunkReady(StreamExecutionResult result) {
	switch (result) {
	case StreamExecutionResult::CHUNK_READY:
	case StreamExecutionResult::EXECUTION_ERROR:
	case StreamExecutionResult::EXECUTION_CANCELLED:
	case StreamExecutionResult::EXECUTION_FINISHED:
		return true;
	default:
		return false;
	}
}

std::string StreamQueryResult::ToString() {
	if (HasError()) {
		return GetError() + "\n";
	}
	return HeaderToString() + "[[STREAM RESULT]]";
}

namespace {

[[noreturn]] void ThrowClosedResult(BaseQueryResult &result) {
	if (result.HasError()) {
		throw InvalidInputException("Attempting to execute an unsuccessful or closed pending query result\nError: %s",
		                            result.GetError());
	}
	throw InvalidInputException("Attempting to execute an unsuccessful or closed pending query result");
}

} // namespace

unique_ptr<ClientContextLock> StreamQueryResult::LockContext() {
	if (!context) {
		ThrowClosedResult(*this);
	}
	return context->LockContext();
}

bool StreamQueryResult::IsOpenInternal(ClientContextLock &lock) {
	return success && context && context->IsActiveResult(lock, *this);
}

void StreamQueryResult::CheckExecutableInternal(ClientContextLock &lock) {
	if (!IsOpenInternal(lock)) {
		ThrowClosedResult(*this);
	}
}

bool StreamQueryResult::IsOpen() {
	if (!success || !context) {
		return false;
	}
	auto lock = LockContext();
	return IsOpenInternal(*lock);
}

StreamExecutionResult StreamQueryResult::ExecuteTaskInternal(ClientContextLock &lock) {
	return buffered_data->ExecuteTaskInternal(*this, lock);
}

StreamExecutionResult StreamQueryResult::ExecuteTask() {
	auto lock = LockContext();
	return ExecuteTaskInternal(*lock);
}

void StreamQueryResult::WaitForTask() {
	auto lock = LockContext();
	buffered_data->UnblockSinks();
	context->WaitForTask(*lock, *this);
}

unique_ptr<DataChunk> StreamQueryResult::FetchInternal(ClientContextLock &lock) {
	bool invalidate_transaction = true;
	try {
		auto execution_result = buffered_data->ReplenishBuffer(*this, lock);
		if (execution_result == StreamExecutionResult::EXECUTION_ERROR ||
		    execution_result == StreamExecutionResult::EXECUTION_CANCELLED) {
			return nullptr;
		}
		auto chunk = buffered_data->Scan();
		if (!chunk || chunk->ColumnCount() == 0 || chunk->RowCount() == 0) {
			context->CleanupInternal(lock, this, false);
			return nullptr;
		}
		return chunk;
	} catch (std::exception &ex) {
		ErrorData error(ex);
		invalidate_transaction = Exception::InvalidatesTransaction(error.Type());
		if (invalidate_transaction && Exception::InvalidatesDatabase(error.Type()) &&
		    !ClientConfig::GetConfig(*context).query_verification_enabled) {
			ValidChecker::Invalidate(DatabaseInstance::GetDatabase(*context), error.RawMessage());
		}
		context->ProcessError(error, context->GetCurrentQuery());
		SetError(std::move(error));
	} catch (...) { // NOLINT: anything else ends the query as an error too
		SetError(ErrorData("Unhandled exception in FetchInternal"));
	}
	context->CleanupInternal(lock, this, invalidate_transaction);
	return nullptr;
}

unique_ptr<DataChunk> StreamQueryResult::FetchRaw() {
	unique_ptr<DataChunk> chunk;
	{
		auto lock = LockContext();
		CheckExecutableInternal(*lock);
		chunk = FetchInternal(*lock);
	}
	if (!chunk || chunk->ColumnCount() == 0 || chunk->RowCount() == 0) {
		Close();
		return nullptr;
	}
	return chunk;
}

unique_ptr<MaterializedQueryResult> StreamQueryResult::Materialize() {
	if (HasError() || !context) {
		return make_uniq<MaterializedQueryResult>(GetErrorObject());
	}
	auto collection = make_uniq<ColumnDataCollection>(Allocator::DefaultAllocator(), types);
	ColumnDataAppendState append_state;
	collection->InitializeAppend(append_state);
	while (true) {
		auto chunk = Fetch();
		if (!chunk || chunk->RowCount() == 0) {
			break;
		}
		collection->Append(append_state, *chunk);
	}
	auto result =
	    make_uniq<MaterializedQueryResult>(statement_type, properties, names, std::move(collection), client_properties);
	if (HasError()) {
		return make_uniq<MaterializedQueryResult>(GetErrorObject());
	}
	return result;
}

void StreamQueryResult::Close() {
	buffered_data->Close();
	context.reset();
}

} // namespace vellum
