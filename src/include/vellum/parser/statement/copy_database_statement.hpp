#pragma once

#include "vellum/parser/sql_statement.hpp"

#include <cstdint>
#include <string>

namespace vellum {

enum class CopyDatabaseType : uint8_t { COPY_SCHEMA = 0, COPY_DATA = 1 };

//! COPY FROM DATABASE a TO b (SCHEMA | DATA): one attached database's catalog
//! entries or table contents copied into another.
class CopyDatabaseStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::COPY_DATABASE_STATEMENT;

	CopyDatabaseStatement(std::string from_database, std::string to_database, CopyDatabaseType copy_type);
	~CopyDatabaseStatement() override;

	std::string from_database;
	std::string to_database;
	CopyDatabaseType copy_type;

public:
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	CopyDatabaseStatement(const CopyDatabaseStatement &other);
};

} // namespace vellum
