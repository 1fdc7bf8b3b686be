#include "vellum/parser/statement/copy_database_statement.hpp"

#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

CopyDatabaseStatement::CopyDatabaseStatement(std::string from_database_p, std::string to_database_p,
                                             CopyDatabaseType copy_type_p)
    : SQLStatement(TYPE), from_database(std::move(from_database_p)), to_database(std::move(to_database_p)),
      copy_type(copy_type_p) {}

CopyDatabaseStatement::~CopyDatabaseStatement() = default;

CopyDatabaseStatement::CopyDatabaseStatement(const CopyDatabaseStatement &other)
    : SQLStatement(other), from_database(other.from_database), to_database(other.to_database),
      copy_type(other.copy_type) {}

std::string CopyDatabaseStatement::ToString() const {
	std::string result = "COPY FROM DATABASE ";
	result += KeywordHelper::WriteOptionallyQuoted(from_database, '"', true);
	result += " TO ";
	result += KeywordHelper::WriteOptionallyQuoted(to_database, '"', true);
	result += copy_type == CopyDatabaseType::COPY_SCHEMA ? " (SCHEMA)" : " (DATA)";
	return result;
}

unique_ptr<SQLStatement> CopyDatabaseStatement::Copy() const {
	return unique_ptr<SQLStatement>(new CopyDatabaseStatement(*this));
}

} // namespace vellum
