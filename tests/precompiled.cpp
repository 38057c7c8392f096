// The translation unit that builds the precompiled header every test
// executable reuses (see tests/CMakeLists.txt). Its executable runs no tests.
