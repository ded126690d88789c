'use strict';
module.exports = require('./build/Release/edgar_xml.node');
