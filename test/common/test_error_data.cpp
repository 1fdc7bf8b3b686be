#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace vellum {

namespace {

const char *const INTERNAL_HINT =
    "\nThis error signals an assertion failure within Vellum. This usually occurs due to unexpected conditions or "
    "errors in the program's logic.\nFor more information, see https://vellum.dev/docs/dev/internal_errors";

} // namespace

TEST(ErrorData, DefaultHoldsNoError) {
	ErrorData error;
	EXPECT_FALSE(error.HasError());
	EXPECT_EQ(error.Type(), ExceptionType::INVALID);
	EXPECT_EQ(error.RawMessage(), "");
	EXPECT_EQ(error.Message(), "");
	EXPECT_TRUE(error.ExtraInfo().empty());
}

TEST(ErrorData, ReadsTheExceptionText) {
	auto error = CaptureError([]() { throw BinderException(optional_idx(7), "column %s not found", "x"); });
	EXPECT_TRUE(error.HasError());
	EXPECT_EQ(error.Type(), ExceptionType::BINDER);
	EXPECT_EQ(error.RawMessage(), "column x not found");
	EXPECT_EQ(error.ExtraInfo().at("position"), "7");
	EXPECT_EQ(error.Message(), "Binder Error: column x not found");

	ErrorData plain(std::string("something odd"));
	EXPECT_EQ(plain.Type(), ExceptionType::INVALID);
	EXPECT_EQ(plain.Message(), "Invalid Error: something odd");

	auto out_of_memory = CaptureError([]() { throw std::bad_alloc(); });
	EXPECT_EQ(out_of_memory.Type(), ExceptionType::OUT_OF_MEMORY);
	EXPECT_EQ(out_of_memory.Message(), "Out of Memory Error: Allocation failure");

	ErrorData unknown_type(ExceptionType::UNKNOWN_TYPE, "m");
	EXPECT_EQ(unknown_type.Message(), "Error: m");
	ErrorData unknown_name(std::string("{\"exception_type\":\"Nope\",\"exception_message\":\"m\"}"));
	EXPECT_EQ(unknown_name.Type(), ExceptionType::INVALID);
}

TEST(ErrorData, NulBytesAreShownAsBackslashZero) {
	auto error = CaptureError([]() { throw InvalidInputException(std::string("a\0b", 3)); });
	EXPECT_EQ(error.RawMessage(), "a\\0b");
	ErrorData direct(ExceptionType::IO, std::string("\0", 1));
	EXPECT_EQ(direct.RawMessage(), "\\0");
	EXPECT_EQ(ErrorData::SanitizeErrorMessage("plain"), "plain");
}

TEST(ErrorData, TextThatLooksLikeJSONMustBeAnObject) {
	EXPECT_THROW(ErrorData(std::string("{not json")), SerializationException);
}

TEST(ErrorData, InternalErrorsShowHintAndTrace) {
	auto error = CaptureError([]() { throw InternalException("broken %d", 1); });
	ASSERT_EQ(error.Type(), ExceptionType::INTERNAL);
	const std::string head = std::string("INTERNAL Error: broken 1") + INTERNAL_HINT + "\n\nStack Trace:\n";
	EXPECT_EQ(error.Message().substr(0, head.size()), head);
	EXPECT_GT(error.Message().size(), head.size());

	error.FinalizeError();
	EXPECT_EQ(error.ExtraInfo().count("stack_trace_pointers"), 0u);
	ASSERT_EQ(error.ExtraInfo().count("stack_trace"), 1u);
	auto trace = error.ExtraInfo().at("stack_trace");
	error.AddErrorLocation("");
	EXPECT_EQ(error.RawMessage(), "broken 1\n\nStack Trace:\n" + trace);
	EXPECT_EQ(error.Message(), "INTERNAL Error: broken 1\n\nStack Trace:\n" + trace + INTERNAL_HINT);
	// the trace is added once
	error.AddErrorLocation("");
	EXPECT_EQ(error.RawMessage(), "broken 1\n\nStack Trace:\n" + trace);
}

TEST(ErrorData, AddErrorLocationShowsTheQueryLine) {
	ErrorData error(ExceptionType::PARSER, "syntax error at or near \"FROMM\"");
	error.AddQueryLocation(optional_idx(9));
	error.AddErrorLocation("SELECT 1\nFROMM t");
	EXPECT_EQ(error.Message(), "Parser Error: syntax error at or near \"FROMM\"\n\nLINE 2: FROMM t\n        ^");

	error.AddErrorLocation("SELECT 1\nFROMM t");
	EXPECT_EQ(error.Message(), "Parser Error: syntax error at or near \"FROMM\"\n\nLINE 2: FROMM t\n        ^")
	    << "the excerpt is added once";
	ErrorData thrown_on(ExceptionType::INVALID, "");
	try {
		error.Throw();
	} catch (std::exception &ex) {
		thrown_on = ErrorData(ex);
	}
	thrown_on.AddErrorLocation("SELECT 1\nFROMM t");
	EXPECT_EQ(thrown_on.Message(), error.Message()) << "nor after the error was thrown on";

	ErrorData no_position(ExceptionType::BINDER, "m");
	no_position.AddErrorLocation("SELECT 1");
	EXPECT_EQ(no_position.Message(), "Binder Error: m");

	ErrorData beyond(ExceptionType::BINDER, "m");
	beyond.AddQueryLocation(QueryErrorContext(optional_idx(100)));
	beyond.AddErrorLocation("SELECT 1");
	EXPECT_EQ(beyond.Message(), "Binder Error: m");

	ErrorData empty_query(ExceptionType::BINDER, "m");
	empty_query.AddQueryLocation(optional_idx(0));
	empty_query.AddErrorLocation("");
	EXPECT_EQ(empty_query.RawMessage(), "m");
}

TEST(ErrorData, ConvertErrorToJSONIsIdempotent) {
	ErrorData error(ExceptionType::CATALOG, "Table with name t does not exist!");
	error.AddQueryLocation(optional_idx(14));
	error.ConvertErrorToJSON();
	const std::string json = "{\"exception_type\":\"Catalog\",\"exception_message\":\"Table with name t does not "
	                         "exist!\",\"position\":\"14\"}";
	EXPECT_EQ(error.RawMessage(), json);
	EXPECT_EQ(error.Message(), json);
	error.ConvertErrorToJSON();
	EXPECT_EQ(error.Message(), json);
	ErrorData thrown_on(ExceptionType::INVALID, "");
	try {
		error.Throw();
	} catch (std::exception &ex) {
		thrown_on = ErrorData(ex);
	}
	thrown_on.ConvertErrorToJSON();
	EXPECT_EQ(thrown_on.Message(), json) << "an error thrown on after its conversion shows the JSON alone";
}

TEST(ErrorData, MergeAndEquality) {
	ErrorData a(ExceptionType::IO, "first");
	ErrorData b(ExceptionType::CATALOG, "second");
	ErrorData merged = a;
	merged.Merge(b);
	EXPECT_EQ(merged.Message(), "IO Error: first\n\nCatalog Error: second");
	EXPECT_EQ(merged.Type(), ExceptionType::IO);
	merged.Merge(ErrorData());
	EXPECT_EQ(merged.Message(), "IO Error: first\n\nCatalog Error: second");

	ErrorData empty;
	empty.Merge(b);
	EXPECT_TRUE(empty.HasError());
	EXPECT_EQ(empty.Message(), b.Message());

	ErrorData with_position = a;
	with_position.AddQueryLocation(optional_idx(3));
	EXPECT_TRUE(with_position == a);
	EXPECT_FALSE(a == b);
	EXPECT_FALSE(a == ErrorData());
}

TEST(ErrorData, ThrowRaisesTheBaseClassWithTheStoredInformation) {
	ErrorData original(ExceptionType::CATALOG, "missing");
	original.AddQueryLocation(optional_idx(4));
	try {
		original.Throw("prefix: ");
		FAIL();
	} catch (CatalogException &) {
		FAIL() << "a subclass was thrown";
	} catch (Exception &ex) {
		std::string text = ex.what();
		EXPECT_NE(text.find("\"Catalog\""), std::string::npos);
		ErrorData again(ex);
		EXPECT_EQ(again.RawMessage(), "prefix: missing");
		EXPECT_EQ(again.ExtraInfo().at("position"), "4");
	}
	auto round_trip = CaptureError([&]() { original.Throw(); });
	EXPECT_TRUE(round_trip == original);

	// a rethrown internal error keeps its trace and captures no new one
	auto internal = CaptureError([]() { throw InternalException("x"); });
	auto pointers = internal.ExtraInfo().at("stack_trace_pointers");
	auto rethrown = CaptureError([&]() { internal.Throw(); });
	EXPECT_EQ(rethrown.ExtraInfo().at("stack_trace_pointers"), pointers);
}

} // namespace vellum
