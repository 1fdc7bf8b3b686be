#include "entry_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/view_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_data/alter_view_info.hpp"
#include "vellum/parser/parsed_data/comment_on_column_info.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"

#include "../helpers/error_capture.hpp"

namespace vellum {

namespace {

class ViewCatalogEntryTest : public EntryTest {
protected:
	unique_ptr<CreateViewInfo> ViewInfo(const std::string &name, const std::string &sql = "CREATE VIEW ...") {
		auto info = make_uniq<CreateViewInfo>(Schema(), name);
		info->query = make_uniq<SelectStatement>(make_uniq<FixedTextQueryNode>("SELECT 1 AS x, 2 AS y, 3 AS z"));
		info->sql = sql;
		info->names = {"x", "y", "z"};
		info->types = {LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::INTEGER};
		return info;
	}
	ViewCatalogEntry &Create(unique_ptr<CreateViewInfo> info) {
		return Schema().CreateView(Transaction(), *info)->Cast<ViewCatalogEntry>();
	}
};

} // namespace

TEST_F(ViewCatalogEntryTest, HoldsTheQueryAndRendersItsCreateInfo) {
	// internal views live in the system catalog
	auto &system_schema = OtherSchema("system");
	auto info = make_uniq<CreateViewInfo>(system_schema, "v");
	info->query = make_uniq<SelectStatement>(make_uniq<FixedTextQueryNode>("SELECT 1 AS x, 2 AS y, 3 AS z"));
	info->sql = "CREATE VIEW ...";
	info->names = {"x", "y", "z"};
	info->types = {LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::INTEGER};
	info->aliases = {"first", "select"};
	info->comment = Value("a view");
	info->internal = true;
	auto &view = system_schema.CreateView(OtherTransaction("system"), *info)->Cast<ViewCatalogEntry>();
	EXPECT_EQ(view.type, CatalogType::VIEW_ENTRY);
	EXPECT_EQ(view.GetQuery().ToString(), "SELECT 1 AS x, 2 AS y, 3 AS z");
	EXPECT_TRUE(view.HasTypes());
	EXPECT_TRUE(view.internal);
	EXPECT_EQ(view.ToSQL(), "CREATE VIEW v (\"first\", \"select\") AS SELECT 1 AS x, 2 AS y, 3 AS z;");

	auto recreated = view.GetInfo();
	auto &view_info = recreated->Cast<CreateViewInfo>();
	EXPECT_EQ(view_info.schema, "main");
	EXPECT_EQ(view_info.catalog, "");
	EXPECT_EQ(view_info.view_name, "v");
	EXPECT_EQ(view_info.names, (vector<std::string>{"x", "y", "z"}));
	EXPECT_EQ(view_info.comment, Value("a view"));
	EXPECT_FALSE(view_info.internal);
	ASSERT_TRUE(view_info.query);
	EXPECT_NE(view_info.query.get(), &view.GetQuery());

	auto copy = view.Copy(Context());
	EXPECT_FALSE(copy->internal);
	EXPECT_EQ(copy->Cast<ViewCatalogEntry>().aliases, view.aliases);
}

TEST_F(ViewCatalogEntryTest, TemporaryViewsAndViewsWithoutText) {
	auto temporary = ViewInfo("tv");
	temporary->temporary = true;
	auto &temporary_view =
	    OtherSchema("temp").CreateView(OtherTransaction("temp"), *temporary)->Cast<ViewCatalogEntry>();
	EXPECT_EQ(temporary_view.ToSQL(), "CREATE TEMP VIEW tv AS SELECT 1 AS x, 2 AS y, 3 AS z;");
	EXPECT_EQ(Create(ViewInfo("quiet", "")).ToSQL(), "");
}

TEST_F(ViewCatalogEntryTest, ColumnCommentsMatchNamesExactly) {
	auto &view = Create(ViewInfo("v"));
	SetColumnCommentInfo comment_info("", "main", "v", "y", Value("second"), OnEntryNotFound::THROW_EXCEPTION);
	comment_info.catalog_entry_type = CatalogType::VIEW_ENTRY;
	auto commented = view.AlterEntry(Context(), comment_info);
	auto &commented_view = commented->Cast<ViewCatalogEntry>();
	ASSERT_EQ(commented_view.column_comments.size(), 3u);
	EXPECT_TRUE(commented_view.column_comments[0].IsNull());
	EXPECT_EQ(commented_view.column_comments[0].type(), LogicalType::SQLNULL);
	EXPECT_EQ(commented_view.column_comments[1], Value("second"));
	EXPECT_TRUE(commented_view.column_comments[2].IsNull());
	EXPECT_TRUE(view.column_comments.empty()) << "the altered version is a copy";

	// through the schema the comment becomes the view's next version
	Schema().Alter(Transaction(), comment_info);
	EXPECT_EQ(Lookup(CatalogType::VIEW_ENTRY, "v")->Cast<ViewCatalogEntry>().column_comments.size(), 3u);

	SetColumnCommentInfo wrong_case("", "main", "v", "Y", Value("c"), OnEntryNotFound::THROW_EXCEPTION);
	wrong_case.catalog_entry_type = CatalogType::VIEW_ENTRY;
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { view.AlterEntry(Context(), wrong_case); }),
	          "View \"v\" does not have a column with name \"Y\"");
}

TEST_F(ViewCatalogEntryTest, RenameKeepsEverythingButTheName) {
	auto info = ViewInfo("v");
	info->aliases = {"a"};
	auto &view = Create(std::move(info));
	RenameViewInfo rename(AlterEntryData("", "main", "v", OnEntryNotFound::THROW_EXCEPTION), "w");
	auto renamed = view.AlterEntry(Context(), rename);
	auto &renamed_view = renamed->Cast<ViewCatalogEntry>();
	EXPECT_EQ(renamed_view.name, "w");
	EXPECT_EQ(renamed_view.aliases, view.aliases);
	EXPECT_EQ(renamed_view.types, view.types);
	EXPECT_EQ(renamed_view.names, view.names);
	EXPECT_EQ(renamed_view.GetQuery().ToString(), view.GetQuery().ToString());

	RenameViewInfo invalid(AlterEntryData("", "main", "v", OnEntryNotFound::THROW_EXCEPTION), "x");
	invalid.alter_view_type = AlterViewType::INVALID;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { view.AlterEntry(Context(), invalid); }),
	          "Unrecognized alter view type!");
	SetCommentInfo other(CatalogType::VIEW_ENTRY, "", "main", "v", Value("c"), OnEntryNotFound::THROW_EXCEPTION);
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { view.AlterEntry(Context(), other); }),
	          "Can only modify view with ALTER VIEW statement");
}

} // namespace vellum
