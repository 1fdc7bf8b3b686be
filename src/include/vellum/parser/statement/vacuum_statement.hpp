#pragma once

#include "vellum/parser/parsed_data/vacuum_info.hpp"
#include "vellum/parser/sql_statement.hpp"

namespace vellum {

//! VACUUM or ANALYZE.
class VacuumStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::VACUUM_STATEMENT;

	explicit VacuumStatement(const VacuumOptions &options);
	~VacuumStatement() override;

	unique_ptr<VacuumInfo> info;

public:
	//! The record's own text.
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	VacuumStatement(const VacuumStatement &other);
};

} // namespace vellum
