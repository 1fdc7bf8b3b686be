#include "vellum/catalog/catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/prepared_statement.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/main/valid_checker.hpp"
#include "vellum/parser/parsed_data/attach_info.hpp"
#include "vellum/parser/sql_statement.hpp"
#include "vellum/transaction/meta_transaction.hpp"

#include "../helpers/temp_directory.hpp"
#include "../helpers/error_capture.hpp"
#include "../helpers/test_database.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

namespace {

class PlainStatement : public SQLStatement {
public:
	PlainStatement() : SQLStatement(StatementType::INSERT_STATEMENT) {}
	PlainStatement(const PlainStatement &other) = default;

	std::string ToString() const override { return "INSERT"; }
	unique_ptr<SQLStatement> Copy() const override { return make_uniq<PlainStatement>(*this); }
};

//! Prepared data with one INTEGER parameter "1" and a statement to plan again.
shared_ptr<PreparedStatementData> OneIntegerParameter() {
	auto data = make_shared_ptr<PreparedStatementData>(StatementType::INSERT_STATEMENT);
	data->parsed_statement = make_uniq<PlainStatement>();
	data->properties.parameter_count = 1;
	auto parameter = make_shared_ptr<BoundParameterData>();
	parameter->value = Value(LogicalType::INTEGER);
	parameter->return_type = LogicalType::INTEGER;
	data->parameter_map["1"] = parameter;
	return data;
}

case_insensitive_bound_parameter_data_t Values(Value value) {
	vector<Value> list{std::move(value)};
	return PreparedStatement::ConvertParamListToMap(list);
}

class PreparedStatementDataTest : public ::testing::Test {
protected:
	PreparedStatementDataTest() : db(OpenTestInstance()), connection(*db), context(*connection.context) {}

	StatementProperties::CatalogIdentity IdentityOf(const std::string &name) {
		StatementProperties::CatalogIdentity identity;
		context.RunFunctionInTransaction([&]() {
			auto &catalog = Catalog::GetCatalog(context, name);
			identity.catalog_oid = catalog.GetOid();
			identity.catalog_version = catalog.GetCatalogVersion(context).GetIndex();
		});
		return identity;
	}

	shared_ptr<DatabaseInstance> db;
	Connection connection;
	ClientContext &context;
};

} // namespace

TEST(PreparedStatementParameters, PositionalValuesAndTheirTypes) {
	vector<Value> list{Value::INTEGER(1), Value("text"), Value::BOOLEAN(true)};
	auto values = PreparedStatement::ConvertParamListToMap(list);
	ASSERT_EQ(values.size(), 3u);
	EXPECT_EQ(values.at("1").value, Value::INTEGER(1));
	EXPECT_EQ(values.at("1").return_type, LogicalType::INTEGER);
	EXPECT_EQ(values.at("2").return_type.id(), LogicalTypeId::STRING_LITERAL)
	    << "text may still be converted implicitly";
	EXPECT_EQ(values.at("3").return_type, LogicalType::BOOLEAN);

	case_insensitive_map_t<idx_t> parameters{{"a", 1}, {"b", 2}};
	case_insensitive_bound_parameter_data_t supplied;
	supplied["A"] = BoundParameterData(Value::INTEGER(1));
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { PreparedStatement::VerifyParameters(supplied, parameters); }),
	          "Values were not provided for the following prepared statement parameters: b");
	supplied["c"] = BoundParameterData(Value::INTEGER(3));
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { PreparedStatement::VerifyParameters(supplied, parameters); }),
	          "Values were not provided for the following prepared statement parameters: b")
	    << "as many values as parameters, one of them unknown";
	supplied["B"] = BoundParameterData(Value::INTEGER(2));
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { PreparedStatement::VerifyParameters(supplied, parameters); }),
	          "Parameter argument/count mismatch, identifiers of the excess parameters: c");
	supplied.erase("c");
	PreparedStatement::VerifyParameters(supplied, parameters);
}

TEST(PreparedStatementBinding, ValuesAreCastIntoTheSharedEntries) {
	auto data = OneIntegerParameter();
	auto shared_entry = data->parameter_map.at("1");
	data->Bind(Values(Value("42")));
	EXPECT_EQ(shared_entry->value, Value::INTEGER(42)) << "the plan sees the converted value";

	EXPECT_EQ(ErrorMessage<BinderException>([&]() { data->Bind(Values(Value("abc"))); }),
	          "Type mismatch for binding parameter with identifier 1, expected type INTEGER but got type VARCHAR");
	case_insensitive_bound_parameter_data_t wrong_name;
	wrong_name["x"] = BoundParameterData(Value::INTEGER(1));
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { data->Bind(wrong_name); }),
	          "Could not find parameter with identifier 1");
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { data->Bind(case_insensitive_bound_parameter_data_t()); }),
	          "Parameter/argument count mismatch for prepared statement. Expected 1, got 0");

	LogicalType type;
	EXPECT_TRUE(data->TryGetType("1", type));
	EXPECT_EQ(type, LogicalType::INTEGER);
	data->parameter_map.at("1")->return_type = LogicalType::INVALID;
	data->parameter_map.at("1")->value = Value::BIGINT(1);
	EXPECT_EQ(data->GetType("1"), LogicalType::BIGINT) << "the value's type when no type is fixed";
	EXPECT_FALSE(data->TryGetType("2", type));
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { data->GetType("2"); }),
	          "Could not find parameter identified with: 2");
}

TEST_F(PreparedStatementDataTest, RebindDecisions) {
	auto data = OneIntegerParameter();
	auto integer = Values(Value::INTEGER(1));
	data->properties.read_databases["memory"] = IdentityOf("memory");
	context.RunFunctionInTransaction([&]() {
		EXPECT_FALSE(data->RequireRebind(context, &integer));
		auto text = Values(Value("42"));
		EXPECT_TRUE(data->RequireRebind(context, &text)) << "the value's type differs from the parameter's";
		EXPECT_EQ(ErrorMessage<BinderException>([&]() { data->RequireRebind(context, nullptr); }),
		          "Parameter/argument count mismatch for prepared statement. Expected 1, got 0");

		data->properties.always_require_rebind = true;
		EXPECT_TRUE(data->RequireRebind(context, &integer));
		data->properties.always_require_rebind = false;
		data->properties.bound_all_parameters = false;
		EXPECT_TRUE(data->RequireRebind(context, &integer));
		data->properties.bound_all_parameters = true;

		data->properties.read_databases["memory"].catalog_version++;
		EXPECT_TRUE(data->RequireRebind(context, &integer)) << "the catalog changed since binding";
		data->properties.read_databases["memory"].catalog_version = DConstants::INVALID_INDEX;
		EXPECT_TRUE(data->RequireRebind(context, &integer)) << "a catalog without version is always rebound";
		data->properties.read_databases.clear();
		data->properties.modified_databases["gone"] = {1, 1};
		EXPECT_EQ(ErrorMessage<BinderException>([&]() { data->RequireRebind(context, &integer); }),
		          "Prepared statement requires database gone but it was not attached");
	});
	data->parsed_statement.reset();
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { data->RequireRebind(context, &integer); }),
	          "Prepared statement without unbound statement");
	auto lock = context.LockContext();
	PendingQueryParameters parameters;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { context.RebindPreparedStatement(*lock, "", data, parameters); }),
	          "ClientContext::RebindPreparedStatement called but PreparedStatementData did not have an unbound "
	          "statement so rebinding cannot be done");
}

TEST_F(PreparedStatementDataTest, ExecutabilityChecks) {
	// Only a database file can be attached read-only: an in-memory database would start empty.
	TempDirectory temp;
	auto archive_path = temp.Join("archive.db");
	{ Vellum creator(archive_path); }
	context.RunFunctionInTransaction([&]() {
		AttachInfo info;
		info.name = "archive";
		info.path = archive_path;
		info.options["read_only"] = Value::BOOLEAN(true);
		AttachOptions options(info.options, AccessMode::AUTOMATIC);
		auto &manager = DatabaseManager::Get(context);
		auto attached = manager.AttachDatabase(context, info, options);
		attached->Initialize(&context);
		manager.FinalizeAttach(context, info, std::move(attached));
	});
	auto data = OneIntegerParameter();
	data->properties.modified_databases["memory"] = {0, 0};
	context.RunFunctionInTransaction([&]() {
		context.CheckIfPreparedStatementIsExecutable(*data);
		EXPECT_EQ(MetaTransaction::Get(context).ModifiedDatabase()->name, "memory");
	});
	data->properties.modified_databases["archive"] = {0, 0};
	context.RunFunctionInTransaction([&]() {
		EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { context.CheckIfPreparedStatementIsExecutable(*data); }),
		          "Cannot execute statement of type \"INSERT\" on database \"archive\" which is attached in "
		          "read-only mode!");
	});
	data->properties.modified_databases.clear();
	data->properties.modified_databases["nowhere"] = {0, 0};
	context.RunFunctionInTransaction([&]() {
		EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { context.CheckIfPreparedStatementIsExecutable(*data); }),
		          "Database \"nowhere\" not found");
	});

	data->properties.modified_databases.clear();
	context.transaction.BeginTransaction();
	ValidChecker::Invalidate(context.transaction.ActiveTransaction(), "Failed to commit");
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { context.CheckIfPreparedStatementIsExecutable(*data); }),
	          "Current transaction is aborted (please ROLLBACK)");
	data->properties.requires_valid_transaction = false;
	context.CheckIfPreparedStatementIsExecutable(*data);
	context.transaction.Rollback();
}

} // namespace vellum
