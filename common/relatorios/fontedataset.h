// As linhas de um dataset (tabela ou consulta) como fonte de dados de um
// relatório: o relatório anda pelas linhas na ordem do índice atual, com os
// filtros e a faixa que o dataset tiver, e lê os campos pelo nome.
#pragma once

#include "platform/db/dataset.h"
#include "platform/report/datasource.h"

namespace comum {

class FonteDataset final : public platform::report::DataSource {
public:
    /// O dataset precisa estar aberto; ele só é emprestado.
    explicit FonteDataset(platform::db::Dataset &dataset) : m_dataset(dataset) {}

    bool first() override;
    bool next() override;
    bool prior() override;
    bool eof() const override;
    /// O valor do campo (nulo quando em branco); inválido para um campo que não existe.
    QVariant value(const QString &field) const override;
    /// O formato de exibição declarado no campo (vazio sem campo ou sem formato).
    QString displayFormat(const QString &field) const override;
    /// A máscara de edição declarada num campo de texto.
    QString editMask(const QString &field) const override;

private:
    platform::db::Dataset &m_dataset;
};

} // namespace comum
