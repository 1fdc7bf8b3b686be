#include "vellum/common/exception.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace vellum {

namespace {

template <class EXCEPTION>
std::string TextOf(const EXCEPTION &ex) {
	return ex.what();
}

bool HasMember(const std::string &json, const std::string &key) {
	return json.find("\"" + key + "\":") != std::string::npos;
}

} // namespace

TEST(ExceptionType, DisplayNamesFollowTheTable) {
	struct Row {
		ExceptionType type;
		const char *name;
	};
	const Row rows[] = {{ExceptionType::INVALID, "Invalid"},
	                    {ExceptionType::OUT_OF_RANGE, "Out of Range"},
	                    {ExceptionType::INVALID_TYPE, "Invalid type"},
	                    {ExceptionType::TRANSACTION, "TransactionContext"},
	                    {ExceptionType::NOT_IMPLEMENTED, "Not implemented"},
	                    {ExceptionType::BINDER, "Binder"},
	                    {ExceptionType::NULL_POINTER, "NullPointer"},
	                    {ExceptionType::INTERRUPT, "INTERRUPT"},
	                    {ExceptionType::FATAL, "FATAL"},
	                    {ExceptionType::INTERNAL, "INTERNAL"},
	                    {ExceptionType::INVALID_INPUT, "Invalid Input"},
	                    {ExceptionType::MISSING_EXTENSION, "Missing Extension"},
	                    {ExceptionType::HTTP, "HTTP"},
	                    {ExceptionType::AUTOLOAD, "Extension Autoloading"},
	                    {ExceptionType::INVALID_CONFIGURATION, "Invalid Configuration"},
	                    {ExceptionType::NETWORK, "Unknown"},
	                    {static_cast<ExceptionType>(43), "Unknown"},
	                    {static_cast<ExceptionType>(200), "Unknown"}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(Exception::ExceptionTypeToString(row.type), row.name);
	}
}

TEST(ExceptionType, EveryNamedCodeReadsBackFromItsName) {
	for (int code = 0; code <= 42; code++) {
		auto type = static_cast<ExceptionType>(code);
		if (type == ExceptionType::NETWORK) {
			continue;
		}
		SCOPED_TRACE(code);
		EXPECT_EQ(Exception::StringToExceptionType(Exception::ExceptionTypeToString(type)), type);
	}
	EXPECT_EQ(Exception::StringToExceptionType("Unknown"), ExceptionType::INVALID);
	EXPECT_EQ(Exception::StringToExceptionType("binder"), ExceptionType::INVALID);
	EXPECT_EQ(Exception::StringToExceptionType("TransactionContext"), ExceptionType::TRANSACTION);
}

TEST(ExceptionType, TransactionAndDatabaseRules) {
	for (int code = 0; code < 256; code++) {
		auto type = static_cast<ExceptionType>(code);
		bool keeps = code == 13 || code == 14 || code == 21 || code == 24 || code == 34 || code == 36;
		SCOPED_TRACE(code);
		EXPECT_EQ(Exception::InvalidatesTransaction(type), !keeps);
		EXPECT_EQ(Exception::InvalidatesDatabase(type), type == ExceptionType::FATAL);
		bool execution = type == ExceptionType::OUT_OF_RANGE || type == ExceptionType::CONVERSION ||
		                 type == ExceptionType::INVALID_INPUT;
		EXPECT_EQ(Exception::IsExecutionError(type), execution);
	}
}

TEST(ExceptionText, IsCompactJSONWithTypeFirst) {
	InterruptException ex;
	EXPECT_EQ(TextOf(ex), "{\"exception_type\":\"INTERRUPT\",\"exception_message\":\"Interrupted!\"}");
	std::unordered_map<std::string, std::string> extra{{"position", "7"}};
	Exception with_extra(ExceptionType::BINDER, "bad", extra);
	EXPECT_EQ(TextOf(with_extra), "{\"exception_type\":\"Binder\",\"exception_message\":\"bad\",\"position\":\"7\"}");
	EXPECT_EQ(extra.size(), 1u);
}

TEST(ExceptionText, EscapesQuotesBackslashesAndControlCharacters) {
	std::string message = std::string("a\"b\\c\nd\te") + std::string("\0", 1) + "\x1f/é\xff";
	Exception ex(ExceptionType::INVALID_INPUT, message);
	EXPECT_EQ(TextOf(ex), "{\"exception_type\":\"Invalid Input\",\"exception_message\":\"a\\\"b\\\\c\\nd\\te\\u0000"
	                      "\\u001F/é\xff\"}");
}

TEST(ExceptionText, InternalAndFatalErrorsCaptureTheStack) {
	InternalException internal("broken");
	EXPECT_TRUE(HasMember(TextOf(internal), "stack_trace_pointers"));
	FatalException fatal("lost");
	EXPECT_TRUE(HasMember(TextOf(fatal), "stack_trace_pointers"));
	// a FatalException of another type is no fatal error and captures nothing
	FatalException other(ExceptionType::IO, "disk");
	EXPECT_FALSE(HasMember(TextOf(other), "stack_trace_pointers"));

	std::unordered_map<std::string, std::string> with_trace{{"stack_trace", "given"}};
	Exception resolved(ExceptionType::INTERNAL, "x", with_trace);
	EXPECT_FALSE(HasMember(TextOf(resolved), "stack_trace_pointers"));
	EXPECT_NE(TextOf(resolved).find("\"stack_trace\":\"given\""), std::string::npos);

	std::unordered_map<std::string, std::string> with_pointers{{"stack_trace_pointers", "1;2"}};
	Exception rethrown(ExceptionType::FATAL, "x", with_pointers);
	EXPECT_NE(TextOf(rethrown).find("\"stack_trace_pointers\":\"1;2\""), std::string::npos);
}

TEST(ExceptionExtraInfo, QueryLocations) {
	std::unordered_map<std::string, std::string> map{{"name", "t"}};
	Exception::SetQueryLocation(optional_idx(), map);
	EXPECT_EQ(map.size(), 1u);
	Exception::SetQueryLocation(optional_idx(0), map);
	EXPECT_EQ(map["position"], "0");
	Exception::SetQueryLocation(optional_idx(12), map);
	EXPECT_EQ(map["position"], "12");

	EXPECT_TRUE(Exception::InitializeExtraInfo(optional_idx()).empty());
	EXPECT_EQ(Exception::InitializeExtraInfo(QueryErrorContext(optional_idx(3))).at("position"), "3");
	auto subtype = Exception::InitializeExtraInfo("MISSING_ENTRY", optional_idx());
	ASSERT_EQ(subtype.size(), 1u);
	EXPECT_EQ(subtype.at("error_subtype"), "MISSING_ENTRY");
	auto both = Exception::InitializeExtraInfo("SYNTAX_ERROR", optional_idx(5));
	EXPECT_EQ(both.size(), 2u);
	EXPECT_EQ(both.at("position"), "5");
}

TEST(ExceptionExtraInfo, UncaughtExceptionIsTrueOnlyWhileUnwinding) {
	struct Probe {
		bool &seen;
		~Probe() { seen = Exception::UncaughtException(); }
	};
	EXPECT_FALSE(Exception::UncaughtException());
	bool during_unwind = false;
	try {
		Probe probe{during_unwind};
		throw InternalException("x");
	} catch (std::exception &) {
	}
	EXPECT_TRUE(during_unwind);
}

TEST(ExceptionSubclasses, EachFixesItsType) {
	struct Row {
		std::string text;
		const char *type_name;
	};
	const Row rows[] = {{TextOf(OutOfRangeException("m")), "Out of Range"},
	                    {TextOf(ConversionException("m")), "Conversion"},
	                    {TextOf(TypeMismatchException("m")), "Mismatch Type"},
	                    {TextOf(InvalidTypeException("m")), "Invalid type"},
	                    {TextOf(SerializationException("m")), "Serialization"},
	                    {TextOf(TransactionException("m")), "TransactionContext"},
	                    {TextOf(NotImplementedException("m")), "Not implemented"},
	                    {TextOf(CatalogException("m")), "Catalog"},
	                    {TextOf(ParserException("m")), "Parser"},
	                    {TextOf(ExecutorException("m")), "Executor"},
	                    {TextOf(ConstraintException("m")), "Constraint"},
	                    {TextOf(ConnectionException("m")), "Connection"},
	                    {TextOf(SyntaxException("m")), "Syntax"},
	                    {TextOf(BinderException("m")), "Binder"},
	                    {TextOf(IOException("m")), "IO"},
	                    {TextOf(InvalidInputException("m")), "Invalid Input"},
	                    {TextOf(PermissionException("m")), "Permission"},
	                    {TextOf(ParameterNotAllowedException("m")), "Parameter Not Allowed"},
	                    {TextOf(DependencyException("m")), "Dependency"},
	                    {TextOf(MissingExtensionException("m")), "Missing Extension"},
	                    {TextOf(SequenceException("m")), "Sequence"},
	                    {TextOf(InvalidConfigurationException("m")), "Invalid Configuration"}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.type_name);
		EXPECT_EQ(row.text, std::string("{\"exception_type\":\"") + row.type_name + "\",\"exception_message\":\"m\"}");
	}
}

TEST(ExceptionSubclasses, FixedMessages) {
	EXPECT_EQ(TextOf(ParameterNotResolvedException()),
	          "{\"exception_type\":\"Parameter Not Resolved\",\"exception_message\":\"Parameter types could not be "
	          "resolved\"}");
	EXPECT_EQ(TextOf(AutoloadException("json", "line one\nline two")),
	          "{\"exception_type\":\"Extension Autoloading\",\"exception_message\":\"An error occurred while trying to "
	          "automatically install the required extension 'json':\\nline one\\nline two\"}");
}

TEST(ExceptionSubclasses, TemplateFormsFormatAndMessageFormsDoNot) {
	EXPECT_EQ(TextOf(InvalidInputException("%%%s%%", "abc")),
	          "{\"exception_type\":\"Invalid Input\",\"exception_message\":\"%abc%\"}");
	EXPECT_EQ(TextOf(InvalidInputException("%%%s%%")),
	          "{\"exception_type\":\"Invalid Input\",\"exception_message\":\"%%%s%%\"}");
	EXPECT_EQ(TextOf(IOException("Could not read %llu of %llu bytes", uint64_t(3), uint64_t(10))),
	          "{\"exception_type\":\"IO\",\"exception_message\":\"Could not read 3 of 10 bytes\"}");
	std::unordered_map<std::string, std::string> extra{{"errno", "2"}};
	EXPECT_EQ(TextOf(IOException("cannot open \"%s\"", extra, std::string("a.csv"))),
	          "{\"exception_type\":\"IO\",\"exception_message\":\"cannot open \\\"a.csv\\\"\",\"errno\":\"2\"}");
}

TEST(ExceptionSubclasses, PositionedForms) {
	EXPECT_EQ(TextOf(BinderException(optional_idx(), "no %s", "column")),
	          "{\"exception_type\":\"Binder\",\"exception_message\":\"no column\"}");
	EXPECT_EQ(TextOf(BinderException(optional_idx(17), "no %s", "column")),
	          "{\"exception_type\":\"Binder\",\"exception_message\":\"no column\",\"position\":\"17\"}");
	EXPECT_EQ(TextOf(BinderException(QueryErrorContext(optional_idx(4)), "x")),
	          "{\"exception_type\":\"Binder\",\"exception_message\":\"x\",\"position\":\"4\"}");
	EXPECT_EQ(TextOf(CatalogException(QueryErrorContext(), "x")),
	          "{\"exception_type\":\"Catalog\",\"exception_message\":\"x\"}");
	EXPECT_EQ(TextOf(ParserException(optional_idx(2), "syntax error at or near \"%s\"", "FROMM")),
	          "{\"exception_type\":\"Parser\",\"exception_message\":\"syntax error at or near \\\"FROMM\\\"\","
	          "\"position\":\"2\"}");
	// the location-and-message form keeps its message as given
	EXPECT_EQ(TextOf(ConversionException(optional_idx(), "100%")),
	          "{\"exception_type\":\"Conversion\",\"exception_message\":\"100%\"}");
	EXPECT_EQ(TextOf(ConversionException(optional_idx(9), "Could not convert %s", "x")),
	          "{\"exception_type\":\"Conversion\",\"exception_message\":\"Could not convert x\",\"position\":\"9\"}");
}

TEST(ExceptionSubclasses, FatalExceptionTypes) {
	auto has_type = [](const std::string &text, const std::string &name) {
		return text.rfind("{\"exception_type\":\"" + name + "\"", 0) == 0;
	};
	EXPECT_TRUE(has_type(TextOf(FatalException("m")), "FATAL"));
	EXPECT_TRUE(has_type(TextOf(FatalException("failed %d times", 3)), "FATAL"));
	EXPECT_NE(TextOf(FatalException("failed %d times", 3)).find("failed 3 times"), std::string::npos);
	EXPECT_TRUE(has_type(TextOf(FatalException(ExceptionType::IO, "m")), "IO"));
}

TEST(OutOfMemoryException, ExtendsTheMessageOnce) {
	const std::string hint_tail = "\n\nPossible solutions:\n* Reducing the number of threads (SET threads=X)\n"
	                              "* Disabling insertion-order preservation (SET preserve_insertion_order=false)\n"
	                              "* Increasing the memory limit (SET memory_limit='...GB')\n\nSee also "
	                              "https://vellum.dev/docs/guides/performance/how_to_tune_workloads";
	auto extended = OutOfMemoryException::ExtendOutOfMemoryError("could not allocate");
	EXPECT_EQ(extended, "could not allocate" + hint_tail);
	EXPECT_EQ(OutOfMemoryException::ExtendOutOfMemoryError(extended), extended);

	OutOfMemoryException message_form("could not allocate 10 bytes");
	OutOfMemoryException template_form("could not allocate %llu bytes", uint64_t(10));
	EXPECT_EQ(TextOf(message_form), TextOf(template_form));
	EXPECT_NE(TextOf(template_form).find("SET threads=X"), std::string::npos);
}

} // namespace vellum
