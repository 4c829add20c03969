# Table catalogue of the fiscal program (generated) and its checks.
vorn_library(fiscal_tabelas KIND plain SOURCES
  tabelas/catalogo.cpp
  tabelas/catalogo_dados.cpp
)
vorn_test(fiscal_tabelas_test KIND plain SOURCES tests/catalogo_test.cpp LIBS fiscal_tabelas)
