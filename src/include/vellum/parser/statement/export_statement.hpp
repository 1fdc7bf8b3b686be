#pragma once

#include "vellum/parser/parsed_data/copy_info.hpp"
#include "vellum/parser/sql_statement.hpp"

#include <string>

namespace vellum {

//! EXPORT DATABASE [name TO] 'directory' [(options)]: every table of a database
//! written to files with the COPY settings of the info.
class ExportStatement : public SQLStatement {
public:
	static constexpr const StatementType TYPE = StatementType::EXPORT_STATEMENT;

	explicit ExportStatement(unique_ptr<CopyInfo> info);
	~ExportStatement() override;

	//! The target directory in file_path, the format and the per-table options.
	unique_ptr<CopyInfo> info;
	//! The exported database; empty for the default one.
	std::string database;

public:
	std::string ToString() const override;
	unique_ptr<SQLStatement> Copy() const override;

protected:
	ExportStatement(const ExportStatement &other);
};

} // namespace vellum
