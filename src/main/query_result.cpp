#include "vellum/main/query_result.hpp"

#include "vellum/common/printer.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"

#include <unordered_map>

namespace vellum {

// ---------------------------------------------------------------------------
// BaseQueryResult
// ---------------------------------------------------------------------------

BaseQueryResult::BaseQueryResult(QueryResultType type, StatementType statement_type, StatementProperties properties,
                                 vector<LogicalType> types_p, vector<std::string> names_p)
    : type(type), statement_type(statement_type), properties(std::move(properties)), types(std::move(types_p)),
      names(std::move(names_p)), success(true) {
	D_ASSERT(types.size() == names.size());
}

BaseQueryResult::BaseQueryResult(QueryResultType type, ErrorData error)
    : type(type), statement_type(StatementType::INVALID_STATEMENT), success(false), error(std::move(error)) {}

BaseQueryResult::~BaseQueryResult() = default;

void BaseQueryResult::ThrowError(const std::string &prepended_message) const {
	D_ASSERT(HasError());
	error.Throw(prepended_message);
}

void BaseQueryResult::SetError(ErrorData error_p) {
	success = !error_p.HasError();
	error = std::move(error_p);
}

bool BaseQueryResult::HasError() const {
	return !success;
}

ExceptionType BaseQueryResult::GetErrorType() const {
	return error.Type();
}

const std::string &BaseQueryResult::GetError() {
	return error.Message();
}

ErrorData &BaseQueryResult::GetErrorObject() {
	return error;
}

idx_t BaseQueryResult::ColumnCount() {
	return types.size();
}

// ---------------------------------------------------------------------------
// QueryResult
// ---------------------------------------------------------------------------

QueryResult::QueryResult(QueryResultType type, StatementType statement_type, StatementProperties properties,
                         vector<LogicalType> types, vector<std::string> names, ClientProperties client_properties)
    : BaseQueryResult(type, statement_type, std::move(properties), std::move(types), std::move(names)),
      client_properties(std::move(client_properties)) {}

QueryResult::QueryResult(QueryResultType type, ErrorData error) : BaseQueryResult(type, std::move(error)) {}

QueryResult::~QueryResult() = default;

unique_ptr<DataChunk> QueryResult::Fetch() {
	auto chunk = FetchRaw();
	if (chunk) {
		chunk->Flatten();
	}
	return chunk;
}

std::string QueryResult::ToBox(ClientContext &context, const BoxRendererConfig &config) {
	return ToString();
}

std::string QueryResult::HeaderToString() {
	std::string result;
	for (auto &name : names) {
		result += name + "\t";
	}
	result += "\n";
	for (auto &type : types) {
		result += type.ToString() + "\t";
	}
	result += "\n";
	return result;
}

void QueryResult::Print() {
	Printer::Print(ToString());
}

const std::string &QueryResult::ColumnName(idx_t index) const {
	if (index >= names.size()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", index, names.size());
	}
	return names[index];
}

bool QueryResult::Equals(QueryResult &other) {
	if (success != other.success) {
		return false;
	}
	if (!success) {
		return error == other.error;
	}
	if (names.size() != other.names.size() || types.size() != other.types.size()) {
		return false;
	}
	for (idx_t i = 0; i < names.size(); i++) {
		if (names[i] != other.names[i]) {
			return false;
		}
	}
	for (idx_t i = 0; i < types.size(); i++) {
		if (types[i] != other.types[i]) {
			return false;
		}
	}
	// Rows are compared one by one: the two sides need not split them into chunks alike.
	unique_ptr<DataChunk> left_chunk;
	unique_ptr<DataChunk> right_chunk;
	idx_t left_position = 0;
	idx_t right_position = 0;
	while (true) {
		if (!left_chunk || left_position >= left_chunk->RowCount()) {
			left_chunk = Fetch();
			left_position = 0;
		}
		if (!right_chunk || right_position >= right_chunk->RowCount()) {
			right_chunk = other.Fetch();
			right_position = 0;
		}
		if (!left_chunk && !right_chunk) {
			return true;
		}
		if (!left_chunk || !right_chunk) {
			return false;
		}
		if (left_chunk->RowCount() == 0 && right_chunk->RowCount() == 0) {
			return true;
		}
		for (; left_position < left_chunk->RowCount() && right_position < right_chunk->RowCount();
		     left_position++, right_position++) {
			for (idx_t column = 0; column < right_chunk->ColumnCount(); column++) {
				auto left_value = left_chunk->GetValue(column, left_position);
				auto right_value = right_chunk->GetValue(column, right_position);
				if (left_value.IsNull() && right_value.IsNull()) {
					continue;
				}
				if (left_value.IsNull() != right_value.IsNull()) {
					return false;
				}
				if (left_value != right_value) {
					return false;
				}
			}
		}
	}
}

void QueryResult::DeduplicateColumns(vector<std::string> &names) {
	std::unordered_map<std::string, idx_t> name_map;
	for (auto &column_name : names) {
		auto lower_name = StringUtil::Lower(column_name);
		auto entry = name_map.find(lower_name);
		if (entry == name_map.end()) {
			name_map[lower_name] = 1;
			continue;
		}
		auto &count = entry->second;
		auto candidate = column_name + "_" + std::to_string(count);
		while (name_map.find(StringUtil::Lower(candidate)) != name_map.end()) {
			count++;
			candidate = column_name + "_" + std::to_string(count);
		}
		column_name = candidate;
		name_map[StringUtil::Lower(column_name)] = 1;
	}
}

} // namespace vellum
