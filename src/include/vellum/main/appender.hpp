#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/main/base_appender.hpp"

#include <string>
#include <unordered_map>

namespace vellum {

class ClientContext;
class Connection;
struct TableDescription;

//! Appends rows to one table through a connection; each flush runs one INSERT on it, so
//! defaults of columns left out, constraints and the connection's transaction apply as for SQL.
//! The table, its constant defaults and the column choice are taken when the appender is made
//! or changed; later changes of the table are not seen. Does not keep the connection alive.
class Appender : public BaseAppender {
public:
	Appender(Connection &con, const std::string &database_name, const std::string &schema_name,
	         const std::string &table_name);
	Appender(Connection &con, const std::string &schema_name, const std::string &table_name);
	Appender(Connection &con, const std::string &table_name);
	//! Delivers the rows still buffered at a row boundary; errors are lost.
	~Appender() override;

	//! Chooses one more column (after flushing): from the first call on, rows have exactly the
	//! chosen columns in the chosen order. Names compare exactly.
	void AddColumn(const std::string &name) override;
	//! Chooses all non-generated columns again (after flushing).
	void ClearColumns() override;
	//! The default to append at an appender column position: a constant default, or NULL for
	//! a column without one. NotImplementedException for a default that is not a constant.
	Value GetDefaultValue(idx_t column);
	void AppendDefault() override;
	void AppendDefault(DataChunk &chunk, idx_t col, idx_t row) override;

protected:
	void FlushInternal(ColumnDataCollection &collection) override;

private:
	//! Rebuilds the buffer chunk and an empty collection over the active types.
	void ResetBuffers();

	weak_ptr<ClientContext> context;
	unique_ptr<TableDescription> description;
	//! By position among the non-generated columns: the constant default of the column.
	std::unordered_map<idx_t, Value> default_values;
	//! The chosen columns as positions in the description's column list; empty: all.
	vector<LogicalIndex> column_ids;
};

} // namespace vellum
